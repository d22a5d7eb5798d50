// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a path's profile, drawn by the program's own drawing library and
// font on a canvas of its own.
#pragma once

#include <string>
#include <vector>

#include "draw/target.h"
#include "radio/terrain_path.h"

// The profile's picture, a canvas of its own, wider than the screen.
constexpr int profile_width = 960;
constexpr int profile_height = 480;

// The profile from a to b on a blank picture of profile_width x profile_height: the
// ground filled over the Earth's bulge, the line of sight, the first Fresnel zone and
// its 60 % line, the worst point with its figures, axes in miles and feet and a title
// with the figures of the link. Text that would run off the picture is cut off.
void draw_profile_picture(draw_target& picture, const std::string& a, const std::string& b, const path_profile& profile,
                          const terrain_link& link);

// That picture, drawn with the program's font, written to path as a PNG; neither the
// screen nor a display is used. False with a message when the font cannot be read or
// the picture written.
bool draw_profile(const std::string& a, const std::string& b, const path_profile& profile, const terrain_link& link,
                  const std::string& path, std::string& error);
