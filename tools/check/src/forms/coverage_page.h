// SPDX-License-Identifier: GPL-3.0-or-later
// A coverage laid over the network's web page: the GeoTIFF of coverage --geotiff read
// back (in either CRS), its cells in the bands of their margin, as the KML's overlay
// paints them.
#pragma once

#include <string>

#include "forms/coverage_overlay.h"
#include "forms/network_page.h"

// The page's overlay of a coverage's overlay: its picture, box and legend, a key a
// colour drawn.
page_overlay page_overlay_of(const coverage_overlay& overlay);

// The overlay of the GeoTIFF at path; false with a message naming the file when it
// cannot be read or is not a GeoTIFF of coverage --geotiff.
bool coverage_geotiff_overlay(const std::string& path, coverage_overlay& overlay, std::string& error);
