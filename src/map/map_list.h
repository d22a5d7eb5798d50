// Choosing a more detailed or a larger map from the map list.
#pragma once

void choose_map_from_list();
