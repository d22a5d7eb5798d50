// The frequency plan screen: the 48 channels with their usage, and picking one.
#pragma once

void frequency_screen();
