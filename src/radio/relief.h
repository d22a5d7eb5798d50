// SPDX-License-Identifier: GPL-3.0-or-later
// The shaded relief of the ground a picture shows: the DEM's heights at the picture's
// pixels, shaded by GDAL's own hillshade (light from the north-west, 45 degrees up),
// for the planner's pictures to draw beneath the map's lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "radio/dem.h"

// The heights are shaded exaggerated this many times, so that the hills of a gentle
// country show at the scale of a region.
constexpr int relief_exaggeration = 5;

// A picture in degrees, one scale for latitude and longitude (the map's plate carrée):
// its top left corner and a pixel's side.
struct relief_frame {
    double north = 0, west = 0;  // degrees north and west (west positive)
    double step_degrees = 0;     // of a pixel, both ways
    int width = 0, height = 0;   // pixels
};

// The shade of each pixel, rows from the top: 1 (a slope turned from the light) to
// 255 (one facing it), level ground about 181; 0 where the DEM gives no ground. The
// ground is shaded on the DEM's own cells where they are larger than the pixels, and
// the shade taken between them. False with a message when GDAL cannot be loaded or
// cannot shade.
bool shade_relief(const dem_set& dem, const relief_frame& frame, std::vector<uint8_t>& shade, std::string& error);
