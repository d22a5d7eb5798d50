// SPDX-License-Identifier: GPL-3.0-or-later
// The findings drawn over the map, as a picture a coordinator can show.
#pragma once

#include <string>
#include <vector>

#include "geo/geo.h"
#include "server_set.h"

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
// them. False with a message when the map or the font cannot be had.
bool draw_map_picture(const server_set& set, const std::vector<lat_lon>& shown, const picture_view& view,
                      bool have_config, std::string& error);

// Where a position stands on the screen of that picture.
view_point position_on_screen(lat_lon at);

// The picture of the findings: a line in colour 12 between each clashing pair
// (clashes) or the two ends of each out-of-reach link, a legend of the colours and the
// program's scale bar; written to path as a PNG. False with a message when the map or
// the picture cannot be had.
bool draw_findings(const server_set& set, bool clashes, const std::string& path, const picture_view& view,
                   bool have_config, std::string& error);
