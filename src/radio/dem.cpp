// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/dem.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "radio/dem_shared.h"

namespace {

const gdal_library*& gdal = dem_gdal;

// The blocks kept for every thread to share: 24M cells, 96 MB; past that they are
// dropped (the cursors keep those they hold) and read again when needed.
const size_t cells_kept = 24u << 20;
// No ground lies below the Dead Sea's shore or above Everest: values beyond these are
// taken as voids, as are NaN and the raster's no-data value.
const double lowest_ground_m = -500, highest_ground_m = 9000;

// The cell column and row (fractional, from cell centres) of a position in a
// raster, false when the raster does not cover it. Longitudes are tried a turn
// either way, for rasters in 0..360 and paths across the antimeridian.
bool cell_of(const dem_raster& r, lat_lon at, double& fx, double& fy) {
    double east = -at.lon;
    double x_low = r.transform[0], x_high = x_low + r.width * r.transform[1];
    double y_a = r.transform[3], y_b = y_a + r.height * r.transform[5];
    if (at.lat < std::min(y_a, y_b) || at.lat > std::max(y_a, y_b)) return false;
    for (double lon : {east, east + 360, east - 360}) {
        if (lon < x_low || lon > x_high) continue;
        fx = (lon - x_low) / r.transform[1] - 0.5;
        fy = (at.lat - y_a) / r.transform[5] - 0.5;
        return true;
    }
    return false;
}

// The first raster that covers a position, and its cell there; -1 for none. A raster
// whose edge runs along a whole degree is indexed in the squares on both sides, so the
// square of the position holds every raster that may cover it.
const std::vector<int>* square_rasters(const dem_set& dem, lat_lon at, dem_cursor* cursor) {
    double east = -at.lon;
    if (east < -180 || east >= 180) east = std::remainder(east, 360.0);
    int lat_floor = std::clamp(static_cast<int>(std::floor(at.lat)), -90, 89);
    int lon_floor = std::clamp(static_cast<int>(std::floor(east)), -180, 179);
    int key = square_key(lat_floor, lon_floor);
    if (cursor && cursor->square == key) return cursor->square_rasters;
    auto found = dem.squares.find(key);
    const std::vector<int>* list = found == dem.squares.end() ? nullptr : &found->second;
    if (cursor) {
        cursor->square = key;
        cursor->square_rasters = list;
    }
    return list;
}

int first_covering(const dem_set& dem, lat_lon at, double& fx, double& fy, dem_cursor* cursor = nullptr) {
    if (const std::vector<int>* list = square_rasters(dem, at, cursor))
        for (int i : *list)
            if (cell_of(dem.rasters[i], at, fx, fy)) return i;
    return -1;
}

std::shared_ptr<const dem_block> read_block(const dem_set& dem, int raster, int bx, int by) {
    dem_shared& s = *dem.shared;
    unsigned long long key = (static_cast<unsigned long long>(raster) << 44) |
                             (static_cast<unsigned long long>(bx) << 22) | static_cast<unsigned long long>(by);
    {
        std::lock_guard<std::mutex> hold(s.blocks_lock);
        auto found = s.blocks.find(key);
        if (found != s.blocks.end()) return found->second;
    }
    const dem_raster& r = dem.rasters[raster];
    auto block = std::make_shared<dem_block>();
    block->x0 = bx * block_size;
    block->y0 = by * block_size;
    block->width = std::min(block_size, r.width - block->x0);
    block->height = std::min(block_size, r.height - block->y0);
    block->metres.assign(static_cast<size_t>(block->width) * block->height, NAN);
    {
        std::lock_guard<std::mutex> hold(*s.raster_locks[raster]);
        GDALDatasetH& d = s.datasets[raster];
        if (!d) d = gdal->GDALOpenEx(r.path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        // A raster that cannot be read again is a block of voids.
        if (d && gdal->GDALRasterIO(gdal->GDALGetRasterBand(d, 1), GF_Read, block->x0, block->y0, block->width, block->height,
                              block->metres.data(), block->width, block->height, GDT_Float32, 0, 0) != CE_None)
            std::fill(block->metres.begin(), block->metres.end(), NAN);
    }
    for (float& v : block->metres) {
        bool empty = std::isnan(v) || (r.has_nodata && v == static_cast<float>(r.nodata));
        double m = v * r.scale + r.offset;
        v = empty || !(m >= lowest_ground_m && m <= highest_ground_m) ? NAN : static_cast<float>(m);
    }
    std::lock_guard<std::mutex> hold(s.blocks_lock);
    if (s.cells_held > cells_kept) {
        s.blocks.clear();
        s.cells_held = 0;
    }
    auto [at, added] = s.blocks.emplace(key, block);
    if (added) s.cells_held += block->metres.size();
    return at->second;
}

// The block (bx, by) of a raster, through the cursor's recent blocks.
const dem_block* block_of(dem_cursor& c, int raster, int bx, int by) {
    unsigned long long key = (static_cast<unsigned long long>(raster) << 44) |
                             (static_cast<unsigned long long>(bx) << 22) | static_cast<unsigned long long>(by);
    const dem_block* block = nullptr;
    if (c.recent[c.last].key == key) {
        block = c.recent[c.last].block.get();
    } else {
        for (unsigned k = 0; k < 8 && !block; ++k)
            if (c.recent[k].key == key) {
                block = c.recent[k].block.get();
                c.last = k;
            }
    }
    if (!block) {
        c.last = c.next++ % 8;
        auto& slot = c.recent[c.last];
        slot.block = read_block(*c.dem, raster, bx, by);
        slot.key = key;
        block = slot.block.get();
    }
    return block;
}

// The cell (x, y) of a raster, NaN when void.
float cell_value(dem_cursor& c, int raster, int x, int y) {
    const dem_block* block = block_of(c, raster, x / block_size, y / block_size);
    return block->metres[static_cast<size_t>(y - block->y0) * block->width + (x - block->x0)];
}

}  // namespace

int covering_raster(const dem_set& dem, lat_lon at) {
    double fx, fy;
    return first_covering(dem, at, fx, fy);
}

bool dem_ground(dem_cursor& cursor, lat_lon at, double& height_m) {
    dem_answer answer = dem_height(cursor, at, height_m);
    return answer != dem_uncovered && answer != dem_void;
}

double dem_spacing_degrees(const dem_set& dem, lat_lon at) {
    int i = covering_raster(dem, at);
    return i < 0 ? 0 : std::fabs(dem.rasters[i].transform[5]);
}

dem_answer dem_height(dem_cursor& cursor, lat_lon at, double& height_m) {
    const dem_set& dem = *cursor.dem;
    double fx = 0, fy = 0;
    int raster = first_covering(dem, at, fx, fy, &cursor);
    if (raster < 0) return dem_uncovered;
    const dem_raster& r = dem.rasters[raster];
    // Within half a cell of the raster's edge the edge cells stand for the ground.
    fx = std::clamp(fx, 0.0, r.width - 1.0);
    fy = std::clamp(fy, 0.0, r.height - 1.0);
    int x0 = std::min(static_cast<int>(fx), r.width - 2 < 0 ? 0 : r.width - 2);
    int y0 = std::min(static_cast<int>(fy), r.height - 2 < 0 ? 0 : r.height - 2);
    int x1 = std::min(x0 + 1, r.width - 1), y1 = std::min(y0 + 1, r.height - 1);
    double tx = fx - x0, ty = fy - y0;
    float v[4];
    if (x0 / block_size == x1 / block_size && y0 / block_size == y1 / block_size) {
        // the four cells in one block, as nearly always
        const dem_block* b = block_of(cursor, raster, x0 / block_size, y0 / block_size);
        const float* row0 = &b->metres[static_cast<size_t>(y0 - b->y0) * b->width + (x0 - b->x0)];
        const float* row1 = row0 + static_cast<size_t>(y1 - y0) * b->width;
        v[0] = row0[0];
        v[1] = row0[x1 - x0];
        v[2] = row1[0];
        v[3] = row1[x1 - x0];
    } else {
        v[0] = cell_value(cursor, raster, x0, y0);
        v[1] = cell_value(cursor, raster, x1, y0);
        v[2] = cell_value(cursor, raster, x0, y1);
        v[3] = cell_value(cursor, raster, x1, y1);
    }
    double w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    double sum = 0, weight = 0;
    bool any_void = false;
    for (int k = 0; k < 4; ++k) {
        if (std::isnan(v[k])) {
            any_void = true;
            continue;
        }
        sum += w[k] * v[k];
        weight += w[k];
    }
    if (!any_void) {
        height_m = sum;
        return dem_found;
    }
    if (weight > 1e-9) {
        height_m = sum / weight;
        return dem_void_filled;
    }
    // All four void (or the valid ones of no weight): the mean of the valid cells of
    // the nearest ring around them that has any, out to eight cells.
    for (int ring = 1; ring <= 8; ++ring) {
        double total = 0;
        int count = 0;
        for (int y = y0 - ring; y <= y1 + ring; ++y)
            for (int x = x0 - ring; x <= x1 + ring; ++x) {
                bool edge = y == y0 - ring || y == y1 + ring || x == x0 - ring || x == x1 + ring;
                if (!edge || x < 0 || y < 0 || x >= r.width || y >= r.height) continue;
                float value = cell_value(cursor, raster, x, y);
                if (std::isnan(value)) continue;
                total += value;
                ++count;
            }
        if (count) {
            height_m = total / count;
            return dem_void_filled;
        }
    }
    return dem_void;
}
