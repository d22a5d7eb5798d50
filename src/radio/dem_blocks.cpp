// SPDX-License-Identifier: GPL-3.0-or-later
// The DEM's blocks: read from the rasters through GDAL, turned north up and laid out in
// tiles, kept for every thread in a cache that drops the least recently used, and
// held at hand by each cursor.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "radio/dem_shared.h"

namespace {

const gdal_library*& gdal = dem_gdal;

// No ground lies below the Dead Sea's shore or above Everest: values beyond these are
// taken as voids, as are NaN and the raster's no-data value.
const double lowest_ground_m = -500, highest_ground_m = 9000;

// Turns the cells of a window read from the file (width by height, by rows) north
// up, in place.
void turn_north_up(const dem_raster& r, std::vector<float>& rows, int width, int height) {
    if (r.columns_west)
        for (int y = 0; y < height; ++y) {
            auto row = rows.begin() + static_cast<long>(y) * width;
            std::reverse(row, row + width);
        }
    if (r.rows_north)
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(rows.begin() + static_cast<long>(y) * width, rows.begin() + static_cast<long>(y + 1) * width,
                             rows.begin() + static_cast<long>(height - 1 - y) * width);
}

// Lays the block's cells, north up by rows, out in its squares.
void lay_squares(const std::vector<float>& rows, dem_block& b) {
    const size_t page_floats = 1024;
    b.squares_across = (b.width + 31) / 32;
    size_t size = static_cast<size_t>(b.squares_across) * ((b.height + 31) / 32) * page_floats;
    b.storage.assign(size + page_floats - 1, NAN);
    size_t misalignment = reinterpret_cast<uintptr_t>(b.storage.data()) % (page_floats * sizeof(float)) / sizeof(float);
    float* squares = b.storage.data() + (page_floats - misalignment) % page_floats;
    b.squares = squares;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            squares[dem_block::place(b.squares_across, x, y)] = rows[static_cast<size_t>(y) * b.width + x];
}

// Keeps a block read in the shared cache, dropping the least recently used past the
// budget (the cursors keep those they hold); the block another thread kept meanwhile,
// if any, is the one returned.
std::shared_ptr<const dem_block> keep_block(dem_shared& s, unsigned long long key, std::shared_ptr<const dem_block> block) {
    std::lock_guard<std::shared_mutex> hold(s.blocks_lock);
    auto [at, added] = s.blocks.try_emplace(key);
    at->second.used = s.uses.fetch_add(1) + 1;
    if (!added) return at->second.block;
    at->second.block = block;
    s.cells_held += static_cast<size_t>(block->width) * block->height;
    while (s.cells_held > s.cells_kept && s.blocks.size() > 1) {
        auto oldest = s.blocks.end();
        for (auto i = s.blocks.begin(); i != s.blocks.end(); ++i)
            if (i != at && (oldest == s.blocks.end() || i->second.used < oldest->second.used)) oldest = i;
        s.cells_held -= static_cast<size_t>(oldest->second.block->width) * oldest->second.block->height;
        s.blocks.erase(oldest);
    }
    return block;
}

std::shared_ptr<const dem_block> read_block(const dem_set& dem, int raster, int bx, int by) {
    dem_shared& s = *dem.shared;
    unsigned long long key = block_key(raster, bx, by);
    {
        std::shared_lock<std::shared_mutex> hold(s.blocks_lock);
        auto found = s.blocks.find(key);
        if (found != s.blocks.end()) {
            found->second.used = s.uses.fetch_add(1) + 1;
            return found->second.block;
        }
    }
    const dem_raster& r = dem.rasters[raster];
    // Not make_shared: the count of its holders, changed by every thread that takes the
    // block up, would share a cache line with the fields every height reads.
    std::shared_ptr<dem_block> block(new dem_block);
    block->x0 = bx * block_size;
    block->y0 = by * block_size;
    block->width = std::min(block_size, r.width - block->x0);
    block->height = std::min(block_size, r.height - block->y0);
    std::vector<float> rows(static_cast<size_t>(block->width) * block->height, NAN);
    // The window of the file that holds the block, whichever way its rows and columns run.
    int file_x = r.columns_west ? r.width - block->x0 - block->width : block->x0;
    int file_y = r.rows_north ? r.height - block->y0 - block->height : block->y0;
    {
        std::lock_guard<std::mutex> hold(*s.raster_locks[raster]);
        ++s.reads;
        GDALDatasetH& d = s.datasets[raster];
        if (!d) d = gdal->GDALOpenEx(r.path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        // A raster that cannot be read there gives a block of voids, marked as such.
        if (!d || gdal->GDALRasterIO(gdal->GDALGetRasterBand(d, 1), GF_Read, file_x, file_y, block->width, block->height,
                                     rows.data(), block->width, block->height, GDT_Float32, 0, 0) != CE_None) {
            std::fill(rows.begin(), rows.end(), NAN);
            block->unreadable = true;
            if (s.failures[raster].empty()) {
                const char* why = gdal->CPLGetLastErrorMsg();
                s.failures[raster] = why && *why ? why : d ? "GDAL cannot read its cells" : "GDAL cannot open it again";
            }
        }
    }
    turn_north_up(r, rows, block->width, block->height);
    for (float& v : rows) {
        bool empty = std::isnan(v) || (r.has_nodata && v == static_cast<float>(r.nodata));
        double m = v * r.scale + r.offset;
        v = empty || !(m >= lowest_ground_m && m <= highest_ground_m) ? NAN : static_cast<float>(m);
    }
    lay_squares(rows, *block);
    return keep_block(s, key, block);
}

}  // namespace

const dem_block* block_not_last(dem_cursor& c, int raster, int bx, int by) {
    unsigned long long key = block_key(raster, bx, by);
    for (unsigned k = 0; k < 8; ++k)
        if (c.recent[k].key == key) {
            c.last = k;
            return c.recent[k].block.get();
        }
    c.last = c.next++ % 8;
    auto& slot = c.recent[c.last];
    if (c.keep_retired && slot.block) c.retired.push_back(std::move(slot.block));
    slot.block = read_block(*c.dem, raster, bx, by);
    slot.key = key;
    return slot.block.get();
}

size_t dem_blocks_read(const dem_set& dem) { return dem.shared ? dem.shared->reads.load() : 0; }

size_t dem_cells_held(const dem_set& dem) {
    if (!dem.shared) return 0;
    std::shared_lock<std::shared_mutex> hold(dem.shared->blocks_lock);
    return dem.shared->cells_held;
}
