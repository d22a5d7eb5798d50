// SPDX-License-Identifier: GPL-3.0-or-later
// The planner's pictures in true colour, built in layers: the shaded relief of the
// ground the screen shows (black where the DEM gives none, or all black without a
// DEM), layers of colour over it, and what the screen drew (the map's lines, the
// servers, the labels and legends) over all, each text cell on a darkened ground so
// that it reads over any relief.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "radio/dem.h"

struct true_picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, rows from the top
    bool relief = false;           // the ground is shaded beneath
};

// The relief under the screen as it is framed now (the map's projection, zoom and
// pan); black without a DEM. False with a message when GDAL cannot shade it.
bool relief_under_screen(const dem_set* dem, true_picture& picture, std::string& error);

// A colour laid over a pixel, opacity 0 (none) to 1 (hiding what is below).
void blend(true_picture& picture, int x, int y, uint32_t rgb, double opacity);

// The screen's drawing laid over the picture: each pixel the screen drew (not colour 0)
// in its palette colour; each text cell written, on the picture below darkened.
void draw_screen_over(true_picture& picture);

// The picture as a PNG file, replaced whole; false with a message.
bool write_true_picture(const true_picture& picture, const std::string& path, std::string& error);
