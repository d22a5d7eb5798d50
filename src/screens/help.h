// The help screen: the help file shown over the map.
#pragma once

void show_help();
