// SPDX-License-Identifier: GPL-3.0-or-later
// Ground heights from digital elevation models, read through GDAL: any raster GDAL
// reads (SRTM .hgt, also zipped, GeoTIFF, VRT ...), or directories of them, indexed
// by their extent. Rasters are read by blocks as heights are asked for, never whole;
// the blocks are shared by every thread, each of which reads through a cursor of its
// own. Rasters that meet are read as one mosaic: a height near an edge is
// interpolated from the cells of the raster beyond it.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "geo/geo.h"

// The finest spacing a path or an area is sampled at, in degrees: 1", that of the
// finest DEMs for the whole world (SRTM 1", Copernicus GLO-30). A finer raster is
// read at that spacing, its heights still interpolated from its own cells.
constexpr double finest_spacing_degrees = 1.0 / 3600;

// The blocks kept for every thread to share, by default: 64M cells, 256 MB, enough
// to keep the whole of a 2-degree square at 1" (52M cells) once read: paths over a
// network's area cross it in every direction, and a block read again costs far more
// than its cells.
constexpr size_t default_cache_cells = size_t{64} << 20;

struct dem_raster {
    std::string path;     // as GDAL opens it
    double transform[6];  // GDAL's geotransform, as the file gives it: degrees east and north
    int width = 0, height = 0;
    // The raster north up: its extent in degrees (east positive, west < east, south <
    // north) and the size of its cells; its file's columns may run west and its rows
    // north, which the reading turns round.
    double west = 0, east = 0, south = 0, north = 0;
    double cell_lon = 0, cell_lat = 0;
    bool columns_west = false, rows_north = false;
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
// path cannot be read, is not a raster, a directory holds none, or a raster cannot
// serve: not in degrees, rotated, a geotransform that is no extent on the Earth, or
// blocks too large to read within the memory of GDAL's cache. cache_cells is the
// budget of the blocks kept.
bool open_dem(const std::vector<std::string>& paths, dem_set& dem, std::string& error,
              size_t cache_cells = default_cache_cells);

// The number of blocks read from the rasters so far, and the cells they hold in the
// cache now.
size_t dem_blocks_read(const dem_set& dem);
size_t dem_cells_held(const dem_set& dem);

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
    // The first of those rasters when it covered the last position (else -1): within
    // that square it covers first whatever it covers.
    int square_first = -1;
    // While heights are read ahead, the blocks put out of recent: kept until the heights
    // asked of them are read.
    bool keep_retired = false;
    std::vector<std::shared_ptr<const struct dem_block>> retired;
};

enum dem_answer {
    dem_found,        // a height from four valid cells
    dem_void_filled,  // a cell was void: the height is from the valid cells around it
    dem_void,         // only voids around: no height
    dem_uncovered,    // no raster covers the point
    dem_unreadable    // the raster that covers it cannot be read there: no height
};

// The cells a height was taken from, each named by its raster and place (the same
// cell has the same name whichever raster's edge it is read across), and which of
// them are voids.
struct dem_corners {
    unsigned long long cell[4];
    unsigned voids;  // bit k set when cell k is void
};

// The ground height in metres at a position (west positive), by bilinear
// interpolation of the cells around it, of the first raster that covers it and,
// near its edge, of the rasters beyond; corners, when given, gets the cells used.
dem_answer dem_height(dem_cursor& cursor, lat_lon at, double& height_m, dem_corners* corners = nullptr);

// The heights at a run of positions, each as dem_height gives it (without corners),
// into heights and answers (as many as positions): the cells of the next positions
// are asked of memory while those before them are read.
void dem_heights(dem_cursor& cursor, std::span<const lat_lon> at, double* heights, dem_answer* answers);

// The ground at a position where the DEM gives it (from four valid cells, or filled
// from the valid cells around a void); false where no raster covers it, only voids
// lie around or the raster cannot be read.
bool dem_ground(dem_cursor& cursor, lat_lon at, double& height_m);

// The ground at a position, as dem_ground; where there is none, why, as
// dem_no_ground_text says it.
bool dem_ground_or_why(dem_cursor& cursor, lat_lon at, double& height_m, std::string& why);

// Why the DEM gives no ground at a position where dem_height answered dem_void,
// dem_unreadable or dem_uncovered, as the end of a sentence about the position: "lies
// outside every DEM", "lies on voids of the DEM N50E005.hgt", "lies where the DEM
// x.tif cannot be read (GDAL's reason)".
std::string dem_no_ground_text(const dem_set& dem, lat_lon at, dem_answer answer);

// The spacing a path or area is sampled at near a position: the rows of the first
// raster that covers it, in degrees, never finer than finest_spacing_degrees; 0 when
// none covers it.
double dem_spacing_degrees(const dem_set& dem, lat_lon at);

// The index of the first raster that covers a position, -1 for none.
int covering_raster(const dem_set& dem, lat_lon at);
