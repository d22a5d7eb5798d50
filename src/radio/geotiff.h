// SPDX-License-Identifier: GPL-3.0-or-later
// Float bands on a grid of degrees written as a GeoTIFF (EPSG:4326) through GDAL, in
// memory, for the caller to write whole; in another CRS (EPSG:3857 for web maps)
// through GDAL's warper.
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
    int epsg = 4326;  // the CRS written: another than 4326 is warped into, nearest cell
};

// The GeoTIFF's bytes, float32, no-data NaN; false with GDAL's reason when it cannot
// be made (or GDAL cannot be loaded). Warped into another CRS, each pixel takes the
// value of the cell nearest its centre (no value is made up between cells), at the
// resolution GDAL's warper suggests, no-data NaN wherever no cell is.
bool geotiff_bytes(const geotiff_bands& raster, std::string& bytes, std::string& error);

// A GeoTIFF read back: its bands on a grid of degrees, north up (one in another CRS,
// such as EPSG:3857, warped back into EPSG:4326 by GDAL's warper, nearest cell),
// every f-th cell each way when a side holds more than most_side; NaN for no-data.
struct geotiff_grid {
    double west_e = 0, north = 0;       // the corner of the first cell, degrees east and north
    double step_lon = 0, step_lat = 0;  // a cell's size as read, in degrees
    int width = 0, height = 0;
    std::vector<std::vector<float>> bands;
    std::vector<std::pair<std::string, std::string>> metadata;  // the dataset's, KEY and value
};

// False with a message naming the file when GDAL cannot read it as a raster with a
// georeference, or cannot be loaded.
bool read_geotiff(const std::string& path, int most_side, geotiff_grid& grid, std::string& error);
