// SPDX-License-Identifier: GPL-3.0-or-later
// The coverage as a picture over the shaded relief of the DEM and the map (the
// program's drawing; without a configuration, the relief alone): the margin in bands
// of translucent colour, or with --channel each server's colour where it is the best
// one heard and the collision areas hatched; the sites marked, a legend and a scale
// bar.
#pragma once

#include <string>

#include "answers/coverage.h"
#include "inputs/map_inputs.h"
#include "radio/budget.h"
#include "radio/dem.h"

struct coverage_picture {
    const coverage_area* area;
    const server_set* set;
    bool have_config;
    const map_inputs* maps;
    const radio_budget* budget;
    const dem_set* dem;  // the ground shaded beneath
};

// What the picture shows, in degrees: the box of a KML LatLonBox (east positive).
struct picture_box {
    double north, south, east, west;
};

// The picture, 640 x 480, written to path as a PNG, and the box it shows; false with
// a message when it cannot be drawn or written.
bool draw_coverage(const coverage_picture& picture, const std::string& path, picture_box& box, std::string& error);
