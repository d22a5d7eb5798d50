// SPDX-License-Identifier: GPL-3.0-or-later
// Ground heights from digital elevation models, read through GDAL: any raster GDAL
// reads (SRTM .hgt, also zipped, GeoTIFF, VRT ...), or directories of them, indexed
// by their extent. Rasters are read by blocks as heights are asked for, never whole;
// the blocks are shared by every thread, each of which reads through a cursor of its
// own.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "geo/geo.h"

struct dem_raster {
    std::string path;     // as GDAL opens it
    double transform[6];  // GDAL's geotransform: degrees east and north
    int width = 0, height = 0;
    double scale = 1, offset = 0;  // of the stored values, to metres
    double nodata = 0;
    bool has_nodata = false;
};

struct dem_shared;  // the open datasets and the blocks read so far

struct dem_set {
    std::vector<dem_raster> rasters;  // in the order given; the first that covers a point wins
    // For each square degree (by degrees of latitude from -90, then of longitude east
    // from -180), the rasters that reach into it, in order.
    std::unordered_map<int, std::vector<int>> squares;
    std::shared_ptr<dem_shared> shared;
};

// Indexes the rasters of each path: a raster file, or a directory whose rasters (in
// it and below, by name) are all taken. False with a message naming the file when a
// path is not a raster, a directory holds none, or a raster is not in degrees.
bool open_dem(const std::vector<std::string>& paths, dem_set& dem, std::string& error);

// A thread's access to a DEM: the last blocks it used, kept at hand.
struct dem_cursor {
    explicit dem_cursor(const dem_set& set) : dem(&set) {}
    const dem_set* dem;
    struct held {
        unsigned long long key = ~0ull;
        std::shared_ptr<const struct dem_block> block;
    };
    held recent[8];
    unsigned next = 0;  // the slot the next block read goes to
    unsigned last = 0;  // the slot used last
    int square = -1;    // the square degree of the last position, and its rasters
    const std::vector<int>* square_rasters = nullptr;
};

enum dem_answer {
    dem_found,        // a height from four valid cells
    dem_void_filled,  // a cell was void: the height is from the valid cells around it
    dem_void,         // only voids around: no height
    dem_uncovered     // no raster covers the point
};

// The ground height in metres at a position (west positive), by bilinear
// interpolation of the first raster that covers it.
dem_answer dem_height(dem_cursor& cursor, lat_lon at, double& height_m);

// The ground at a position where the DEM gives it (from four valid cells, or filled
// from the valid cells around a void); false where no raster covers it or only voids
// lie around.
bool dem_ground(dem_cursor& cursor, lat_lon at, double& height_m);

// The spacing of the rows of the first raster that covers a position, in degrees;
// 0 when none covers it.
double dem_spacing_degrees(const dem_set& dem, lat_lon at);

// The index of the first raster that covers a position, -1 for none.
int covering_raster(const dem_set& dem, lat_lon at);
