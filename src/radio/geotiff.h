// SPDX-License-Identifier: GPL-3.0-or-later
// Float bands on a grid of degrees written as a GeoTIFF (EPSG:4326) through GDAL, in
// memory, for the caller to write whole.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The bands of a raster: width x height cells from the north-west corner, their
// values given a row at a time, so that a large raster is never held twice.
struct geotiff_bands {
    double west_e = 0, north = 0;       // the corner of the first cell, degrees east and north
    double step_lon = 0, step_lat = 0;  // a cell's size in degrees, both positive
    int width = 0, height = 0;
    std::vector<std::string> names;     // of each band
    // Fills values (width of them) with the band's row, from 0; NaN where there is none.
    std::function<void(int band, int row, std::vector<float>& values)> row;
    std::vector<std::pair<std::string, std::string>> metadata;
};

// The GeoTIFF's bytes, float32, no-data NaN; false with GDAL's reason when it cannot
// be made (or GDAL cannot be loaded).
bool geotiff_bytes(const geotiff_bands& raster, std::string& bytes, std::string& error);
