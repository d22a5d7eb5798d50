// SPDX-License-Identifier: GPL-3.0-or-later
// The insides of a DEM set that its opening (dem_open.cpp), its blocks (dem_blocks.cpp)
// and its reading (dem.cpp) share: GDAL, the open datasets, the blocks read so far in a
// cache that drops the least recently used, and the index of square degrees. Only the
// radio layer's own files include it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "radio/dem.h"
#include "radio/gdal_library.h"

// GDAL, once the first DEM has been opened.
extern const gdal_library* dem_gdal;

// A block of a raster's cells in metres, north up, NaN where the cell is void;
// unreadable when GDAL could not read it (its cells are then void). The cells are
// stored in tiles of 4 x 4 (64 bytes, one line of the processor's cache), the tiles
// in squares of 8 x 8 (4 KB, one page of memory): a path crossing the block in any
// direction, and the four cells around a point, meet a new line of memory only every
// few cells and a new page every few dozen, where rows would give one at every row.
struct dem_block {
    int x0, y0, width, height;
    bool unreadable = false;
    int squares_across = 0;
    std::vector<float> storage;  // the squares, from the start of a page within it
    const float* squares = nullptr;
    // The place in squares of the cell (x, y) of the block, from its north-west corner.
    static size_t place(int squares_across, int x, int y) {
        return ((static_cast<size_t>(y >> 5) * squares_across + (x >> 5)) * 64 + ((y >> 2) & 7) * 8 + ((x >> 2) & 7)) * 16 +
               (y & 3) * 4 + (x & 3);
    }
    float cell(int x, int y) const { return squares[place(squares_across, x, y)]; }
};

struct dem_shared {
    std::vector<GDALDatasetH> datasets;                     // opened when first read
    std::vector<std::unique_ptr<std::mutex>> raster_locks;  // a dataset is read by one thread at a time
    std::vector<std::string> failures;                      // each raster's first failed read, under its lock
    // Shared to find a block, so that the threads find theirs side by side; exclusive
    // to keep or drop one.
    std::shared_mutex blocks_lock;
    // The blocks, each with the count of uses at its last use: the least recently used
    // is the one of the lowest count.
    struct held {
        std::shared_ptr<const dem_block> block;
        std::atomic<unsigned long long> used{0};
    };
    std::unordered_map<unsigned long long, held> blocks;
    std::atomic<unsigned long long> uses{0};
    size_t cells_held = 0, cells_kept = default_cache_cells;
    std::atomic<size_t> reads{0};
    ~dem_shared() {
        for (GDALDatasetH d : datasets)
            if (d) dem_gdal->GDALClose(d);
    }
};

// Blocks of 256 x 256 cells.
constexpr int block_size = 256;

// The most rasters a set holds: their index, 18 bits, and the column and row of a
// block, 23 bits each (a raster is at most 2^31 cells wide), make the key of a block.
constexpr size_t most_rasters = size_t{1} << 18;

inline unsigned long long block_key(int raster, int bx, int by) {
    return (static_cast<unsigned long long>(raster) << 46) | (static_cast<unsigned long long>(bx) << 23) |
           static_cast<unsigned long long>(by);
}

// The key of a square degree in dem_set::squares: by degrees of latitude from -90,
// then of longitude east from -180.
inline int square_key(int lat_floor, int lon_floor) { return (lat_floor + 90) * 360 + (lon_floor + 180); }

// The block (bx, by) of a raster when it is not the one the cursor used last: among its
// recent blocks, or else among those every thread shares, or else read from the file
// (into the cursor's next slot, the block there retired when the cursor keeps them).
const dem_block* block_not_last(dem_cursor& c, int raster, int bx, int by);

// The block (bx, by) of a raster, through the cursor's recent blocks: the one used last
// at once, as a path meets the same block for dozens of heights.
inline const dem_block* block_of(dem_cursor& c, int raster, int bx, int by) {
    if (c.recent[c.last].key == block_key(raster, bx, by)) return c.recent[c.last].block.get();
    return block_not_last(c, raster, bx, by);
}
