// SPDX-License-Identifier: GPL-3.0-or-later
// The terrain's pictures, drawn by the program's own drawing library and font: a
// path's profile, and the places a relay could stand over the map.
#pragma once

#include <string>
#include <vector>

#include "draw/target.h"
#include "server_set.h"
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

// A relay candidate over the map: its position and its score, the weaker of its
// links: the rank (0 clear, 1 marginal, 2 obstructed, 3 no terrain), then the margin.
struct relay_mark {
    lat_lon at;
    int rank;
    double margin_db;
};

// The map of the configuration around home at zoom 1, the servers as the program
// draws them, each candidate as a dot in the colour of its score (clear, marginal,
// obstructed with 20 dB of margin or more, with less, unheard), A and B joined by a
// line, the best places ringed and numbered, and a legend.
// Each candidate covers a square of the grid's spacing, grid_m, on the map.
bool draw_relay_map(const server_set& set, lat_lon a, lat_lon b, const std::vector<relay_mark>& candidates,
                    double grid_m, const std::vector<lat_lon>& best, bool have_config, const std::string& path,
                    std::string& error);
