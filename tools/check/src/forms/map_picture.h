// SPDX-License-Identifier: GPL-3.0-or-later
// The answers drawn over the map, as pictures a coordinator can show: the map, the
// servers as the program draws them and home, framed to what is shown, and the pairs
// of an answer joined by lines.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/label_pass.h"
#include "forms/true_picture.h"
#include "geo/geo.h"
#include "inputs/map_inputs.h"
#include "inputs/server_set.h"
#include "radio/dem.h"

// What the picture shows: its centre, zoom and map, each chosen by what it shows when
// not given.
struct picture_view {
    bool have_centre = false;
    lat_lon centre = {0, 0};  // degrees north, degrees west
    double zoom = 0;          // screen pixels per map pixel; 0: the extent shown decides
    std::string map;          // empty: the map of the configuration
    bool home_circle = true;  // home's coverage circle, with its marker
    bool map_optional = false;  // without a configuration, the frame alone: no map, no home
};

// A picture being drawn: the true-colour picture (the relief, the layers over it) and
// the labels the drawing gave, placed when the picture is finished.
struct layered_picture {
    true_picture picture;
    picture_labels labels;
    const dem_set* dem = nullptr;  // the ground shaded beneath, when given
    bool have_map = false;
};

// The map, the servers as the program draws them and home, on the screen: without a
// centre and a zoom in view, framed to hold the positions shown (every placed server
// when none is given) with a margin, on the smallest map of the map list that holds
// them. A map the run has read is drawn from its open file. The labels of the map and
// of the servers are kept in the picture's, to be placed apart; the relief of the
// frame (with dem) is made beneath. Without a configuration and with map_optional,
// the frame alone, in the map's projection, and nothing drawn. False with a message
// when the map, the font or the relief cannot be had.
bool draw_map_picture(const server_set& set, const std::vector<lat_lon>& shown, const picture_view& view,
                      bool have_config, const map_inputs& maps, layered_picture& out, std::string& error);

// The map's drawing laid over the picture's layers, and the screen blanked for what
// stands over all (marks, legends).
void begin_overlay(layered_picture& out);

// What the screen holds now and the labels, placed where they cover none of it nor one
// another, laid over the picture, then what over_labels draws (lines that may cross
// labels); written to path as a PNG. False with a message.
bool finish_picture(layered_picture& out, const std::string& path, std::string& error,
                    const std::function<void()>& over_labels = nullptr);

// Where a position stands on the screen of that picture.
view_point position_on_screen(lat_lon at);

// A line of the picture of pairs: between the servers a and b, in a colour of the
// program's sixteen.
struct picture_line {
    size_t a, b;
    int colour;
};

// What lines of a colour mean, for the legend.
struct line_meaning {
    int colour;
    std::string text;
};

// The picture of pairs: a line between the two servers of each, over the map framed
// to their ends (over the relief with a DEM), a legend (the lines' meanings, on the
// top rows with the other colours') and the program's scale bar. Written to path as a
// PNG; false with a message when the map or the picture cannot be had.
bool draw_pairs_picture(const server_set& set, const std::vector<picture_line>& lines,
                        const std::vector<line_meaning>& meanings, const picture_view& view, bool have_config,
                        const map_inputs& maps, const dem_set* dem, const std::string& path, std::string& error);

// The lines of pairs in one colour: that of a finding (12).
std::vector<picture_line> finding_lines(const std::vector<std::pair<size_t, size_t>>& pairs);
extern const int finding_colour;
