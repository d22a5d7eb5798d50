// SPDX-License-Identifier: GPL-3.0-or-later
// The insides of a DEM set that its opening (dem_open.cpp) and its reading (dem.cpp)
// share: GDAL, the open datasets and the blocks read so far, and the index of square
// degrees. Only the radio layer's own files include it.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "radio/dem.h"
#include "radio/gdal_library.h"

// GDAL, once the first DEM has been opened.
extern const gdal_library* dem_gdal;

// A block of a raster's cells in metres, NaN where the cell is void.
struct dem_block {
    int x0, y0, width, height;
    std::vector<float> metres;
};

struct dem_shared {
    std::vector<GDALDatasetH> datasets;                     // opened when first read
    std::vector<std::unique_ptr<std::mutex>> raster_locks;  // a dataset is read by one thread at a time
    std::mutex blocks_lock;
    std::unordered_map<unsigned long long, std::shared_ptr<const dem_block>> blocks;
    size_t cells_held = 0;
    ~dem_shared() {
        for (GDALDatasetH d : datasets)
            if (d) dem_gdal->GDALClose(d);
    }
};

// Blocks of 256 x 256 cells.
constexpr int block_size = 256;

// The key of a square degree in dem_set::squares: by degrees of latitude from -90,
// then of longitude east from -180.
inline int square_key(int lat_floor, int lon_floor) { return (lat_floor + 90) * 360 + (lon_floor + 180); }
