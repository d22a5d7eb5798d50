// SPDX-License-Identifier: GPL-3.0-or-later
// The map's layers: their names, colours and shares of the point budget, and reading
// each from its source (GSHHG binned netCDF or TopoJSON) into map pixels.
#pragma once

#include <string>
#include <vector>

#include "frame.h"
#include "simplify.h"

struct layer_style {
    const char* name;
    int colour;
    double weight;      // share of the point budget
    int min_level;      // GSHHG levels taken by default
    int max_level;
};

// In the order the map file holds them: the first polyline is drawn in every display
// mode, and the coast (light cyan) is one of the colours the link modes keep.
extern const layer_style layer_styles[5];

const layer_style* find_layer_style(const std::string& name);

// What the user asked for one layer.
struct layer_request {
    std::string name;
    std::string path;    // the source file, optionally followed by #OBJECT for TopoJSON
    int colour = 15;
    int min_level = 0;
    int max_level = 0;
};

// Reads the layer's lines inside the frame's box, joined, projected and clipped;
// lines whose extent is below min_extent map pixels (islets, ponds) are left out.
bool read_layer(const layer_request& request, const map_frame& frame, double min_extent, layer_lines& layer,
                std::string& error);
