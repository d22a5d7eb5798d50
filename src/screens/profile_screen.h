// SPDX-License-Identifier: GPL-3.0-or-later
// A path's profile full screen, drawn by the profile's picture on the screen, until a
// key: any key returns to the map.
#pragma once

#include <string>

#include "radio/terrain_path.h"

// Draws the profile from a to b over the whole screen and waits for a key, which it
// takes: the key only ends the screen. The drawing state is left as it was; the map is
// for the next pass to draw again.
void show_profile_screen(const std::string& a, const std::string& b, const path_profile& profile,
                         const terrain_link& link);
