// SPDX-License-Identifier: GPL-3.0-or-later
// The answers drawn over the map, as pictures a coordinator can show: the map, the
// servers as the program draws them and home, framed to what is shown, and the pairs
// of an answer joined by lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "geo/geo.h"
#include "inputs/map_inputs.h"
#include "inputs/server_set.h"

// What the picture shows: its centre, zoom and map, each chosen by what it shows when
// not given.
struct picture_view {
    bool have_centre = false;
    lat_lon centre = {0, 0};  // degrees north, degrees west
    double zoom = 0;          // screen pixels per map pixel; 0: the extent shown decides
    std::string map;          // empty: the map of the configuration
};

// The map, the servers as the program draws them and home, on the screen: without a
// centre and a zoom in view, framed to hold the positions shown (every placed server
// when none is given) with a margin, on the smallest map of the map list that holds
// them. A map the run has read is drawn from its open file. False with a message when
// the map or the font cannot be had.
bool draw_map_picture(const server_set& set, const std::vector<lat_lon>& shown, const picture_view& view,
                      bool have_config, const map_inputs& maps, std::string& error);

// Where a position stands on the screen of that picture.
view_point position_on_screen(lat_lon at);

// The screen written to path as a PNG, replaced whole; false with a message.
bool write_picture(const std::string& path, std::string& error);

// The picture of pairs: a line in colour 12 between the two servers of each pair, over
// the map framed to their ends; with a legend (legend, the line's meaning, on the top
// rows with the other colours') the program's scale bar too. Written to path as a PNG;
// false with a message when the map or the picture cannot be had.
bool draw_pairs_picture(const server_set& set, const std::vector<std::pair<size_t, size_t>>& pairs,
                        const picture_view& view, const char* legend, bool have_config, const map_inputs& maps,
                        const std::string& path, std::string& error);
