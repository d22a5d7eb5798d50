// SPDX-License-Identifier: GPL-3.0-or-later
// A coverage as an overlay for other maps (Google Earth, GIS tools, the web page): its
// cells alone in a picture of their own grid, one pixel a cell, transparent wherever
// nothing is heard or judged, with the box its edges stand on, and its legend as a
// picture of its own. The cells' grid is one of degrees, so the box is exact.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "answers/coverage.h"
#include "radio/budget.h"

// One line of an overlay's legend: a colour of the program's sixteen (and the darker
// one beyond the line of sight, or -1) and what it means.
struct overlay_key {
    int colour, beyond;
    std::string label;  // code page 437
};

struct coverage_overlay {
    std::string title;                          // code page 437: "Coverage of LUXnode"
    std::string png;                            // the cells, palette colours over transparency
    int width = 0, height = 0;                  // its pixels
    double north = 0, south = 0, east = 0, west = 0;  // its edges, degrees east within (-180, 180]
    std::vector<overlay_key> keys;
    std::string legend_png;  // the title and keys in the program's font on a dark, translucent ground
};

// The overlay's picture of a grid of columns x rows cells whose north-west cell's
// corner stands at west_e, north (degrees east and north) and whose cells measure
// step_lon by step_lat degrees, colour(column, row) giving each cell's colour (0:
// none); a grid of more than most_overlay_side cells on a side is taken every f-th
// cell each way. False with a message when the picture cannot be made.
constexpr int most_overlay_side = 4096;
bool make_overlay(int columns, int rows, double west_e, double north, double step_lon, double step_lat,
                  const std::function<int(int, int)>& colour, coverage_overlay& overlay, std::string& error);

// The overlay's legend picture of its title and keys; false with a message when the
// program's font cannot be read.
bool draw_overlay_legend(coverage_overlay& overlay, std::string& error);

// The coverage's overlay: each cell in its band of the margin (or with --channel in
// its best server's colour, collisions hatched), its legend naming every colour.
bool coverage_overlay_of(const coverage_area& area, const server_set& set, const radio_budget& budget,
                         coverage_overlay& overlay, std::string& error);

// The keys of the margin's bands, each light in line of sight and dark beyond it.
std::vector<overlay_key> margin_keys();
