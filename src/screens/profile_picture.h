// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a path's profile, drawn by the program's own drawing library and
// font at the size of the target it is given: the planner's picture of its own, or
// the program's screen.
#pragma once

#include <string>
#include <vector>

#include "draw/target.h"
#include "radio/terrain_path.h"

// The planner's picture of the profile, a canvas of its own, wider than the screen.
constexpr int profile_width = 960;
constexpr int profile_height = 480;

// The profile from a to b on a blank target, filling it whatever its size: the ground
// filled over the Earth's bulge, the line of sight, the first Fresnel zone and its
// 60 % line, the antennas as masts at the ends, named below them, the worst point
// with its figures where they cover nothing drawn, axes in miles and feet, a title
// with the link's verdict (link_judgement.h), its figures and the antenna heights that
// would clear the zone, and a legend.
// The title and the legend take as many rows as the target's width needs, a piece of
// them that would run past the edge beginning the next row; text too wide for a row
// is cut off, never wrapped. Its points are the target's pixels: its view origin is
// to be at its top left corner.
void draw_profile_picture(draw_target& picture, const std::string& a, const std::string& b, const path_profile& profile,
                          const terrain_link& link);

// That picture, drawn with the program's font, written to path as a PNG; neither the
// screen nor a display is used. False with a message when the font cannot be read or
// the picture written.
bool draw_profile(const std::string& a, const std::string& b, const path_profile& profile, const terrain_link& link,
                  const std::string& path, std::string& error);
