// SPDX-License-Identifier: GPL-3.0-or-later
// The coverage as a GeoTIFF in the grid of its judged cells: band 1 the clearance
// ratio, band 2 the path loss in dB, band 3 the margin in dB, float32 with NaN where
// there are none; the metadata names the site, height, frequency, k and budget. In
// EPSG:4326, or warped into another CRS by GDAL (EPSG:3857 for web maps).
#pragma once

#include <string>

#include "answers/coverage.h"

// Written whole through GDAL (radio/geotiff.h) in EPSG:epsg, or not at all; false
// with a message.
bool write_coverage_geotiff(const coverage_area& area, const terrain_settings& settings, int epsg,
                            const std::string& path, std::string& error);
