// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/dem.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "radio/dem_shared.h"

namespace {

// The void cells around a point whose four cells are all void are filled from the
// nearest ring of valid cells out to this far.
const int fill_rings = 8;

// The cell column and row (fractional, from cell centres, north up) of a position in
// a raster, false when the raster does not cover it. Longitudes are tried a turn
// either way, for rasters in 0..360 and paths across the antimeridian.
bool cell_of(const dem_raster& r, lat_lon at, double& fx, double& fy) {
    if (!(at.lat >= r.south && at.lat <= r.north)) return false;
    double east = -at.lon;
    for (double lon : {east, east + 360, east - 360}) {
        if (lon < r.west || lon > r.east) continue;
        fx = (lon - r.west) / r.cell_lon - 0.5;
        fy = (r.north - at.lat) / r.cell_lat - 0.5;
        return true;
    }
    return false;
}

// The rasters of the square degree of a position (finite), through the cursor's last
// square when given. A raster whose edge runs along a whole degree is indexed in the
// squares on both sides, so the square of the position holds every raster that may
// cover it.
const std::vector<int>* square_rasters(const dem_set& dem, lat_lon at, dem_cursor* cursor) {
    double east = -at.lon;
    if (east < -180 || east >= 180) east = std::remainder(east, 360.0);
    int lat_floor = static_cast<int>(std::clamp(std::floor(at.lat), -90.0, 89.0));
    int lon_floor = static_cast<int>(std::clamp(std::floor(east), -180.0, 179.0));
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

// The first raster that covers a position, and its cell there; -1 for none (and for
// a position that is no number).
int first_covering(const dem_set& dem, lat_lon at, double& fx, double& fy, dem_cursor* cursor = nullptr) {
    if (cursor && cursor->square_first >= 0) {
        // Most positions lie in the square of the one before and on its first raster:
        // the cell as cell_of finds it, from the position's own longitude.
        const dem_raster& r = dem.rasters[cursor->square_first];
        double east = -at.lon;
        double south = cursor->square / 360 - 90, west = cursor->square % 360 - 180;  // of square_key
        bool in_square = at.lat >= south && at.lat < south + 1 && east >= west && east < west + 1;
        if (in_square && at.lat >= r.south && at.lat <= r.north && east >= r.west && east <= r.east) {
            fx = (east - r.west) / r.cell_lon - 0.5;
            fy = (r.north - at.lat) / r.cell_lat - 0.5;
            return cursor->square_first;
        }
    }
    if (!std::isfinite(at.lat) || !std::isfinite(at.lon)) return -1;
    const std::vector<int>* list = square_rasters(dem, at, cursor);
    if (cursor) cursor->square_first = -1;
    if (!list) return -1;
    for (int i : *list)
        if (cell_of(dem.rasters[i], at, fx, fy)) {
            if (cursor && i == list->front()) cursor->square_first = i;
            return i;
        }
    return -1;
}

// A cell as a height is taken from it: its value (NaN when void), its name and
// whether its raster could be read there.
struct cell_value {
    float metres;
    unsigned long long name;
    bool unreadable;
};

// A cell's name for counting the cells a path crosses: its raster and its place, the
// column and row taken modulo 2^23 (cells that far apart never meet on one path).
unsigned long long cell_name(int raster, int x, int y) {
    return (static_cast<unsigned long long>(raster) << 46) | (static_cast<unsigned long long>(y & 0x7fffff) << 23) |
           static_cast<unsigned long long>(x & 0x7fffff);
}

cell_value own_cell(dem_cursor& c, int raster, int x, int y) {
    const dem_block* b = block_of(c, raster, x / block_size, y / block_size);
    return {b->cell(x - b->x0, y - b->y0), cell_name(raster, x, y), b->unreadable};
}

// The cell (x, y) of a raster's lattice that lies beyond its edge: the cell of the
// first raster that covers its centre, the nearest to it (the same cell where the
// rasters' cells meet as one mosaic's). False when no raster covers it.
bool beyond_edge(dem_cursor& c, int raster, long x, long y, cell_value& cell) {
    const dem_set& dem = *c.dem;
    const dem_raster& r = dem.rasters[raster];
    lat_lon centre{r.north - (static_cast<double>(y) + 0.5) * r.cell_lat, -(r.west + (static_cast<double>(x) + 0.5) * r.cell_lon)};
    double fx, fy;
    int other = first_covering(dem, centre, fx, fy);
    if (other < 0) return false;
    const dem_raster& o = dem.rasters[other];
    cell = own_cell(c, other, static_cast<int>(std::clamp(std::round(fx), 0.0, o.width - 1.0)),
                    static_cast<int>(std::clamp(std::round(fy), 0.0, o.height - 1.0)));
    return true;
}

// The cell (x, y) of the raster's lattice, within it or beyond its edge; false when
// it lies beyond and no raster covers it.
bool mosaic_cell(dem_cursor& c, int raster, long x, long y, cell_value& cell) {
    const dem_raster& r = c.dem->rasters[raster];
    if (x >= 0 && y >= 0 && x < r.width && y < r.height) {
        cell = own_cell(c, raster, static_cast<int>(x), static_cast<int>(y));
        return true;
    }
    return beyond_edge(c, raster, x, y, cell);
}

// The two cells along one axis of n cells between which a point at f (from cell
// centres) lies, and its fraction of the way from the first: across the edge into
// the raster beyond when one lies there (beyond_low, beyond_high), else within the
// raster, the edge cell standing for the ground within half a cell of the edge.
void axis_cells(double f, int n, bool beyond_low, bool beyond_high, long& i0, long& i1, double& t) {
    if (f < 0 && beyond_low) {
        i0 = -1, i1 = 0, t = f + 1;
        return;
    }
    if (f > n - 1 && beyond_high) {
        i0 = n - 1, i1 = n, t = f - (n - 1);
        return;
    }
    f = std::clamp(f, 0.0, n - 1.0);
    i0 = std::min(static_cast<long>(f), n - 2 < 0 ? 0L : static_cast<long>(n - 2));
    i1 = std::min(i0 + 1, static_cast<long>(n - 1));
    t = f - static_cast<double>(i0);
}

// Whether a raster lies beyond the edge of this one next to cell (x, y), which is one
// beyond it.
bool raster_beyond(dem_cursor& c, int raster, long x, long y) {
    cell_value ignored;
    return beyond_edge(c, raster, x, y, ignored);
}

// The four cells around a point between the cell centres of one block of the raster:
// the block, their places in it and the point's fractions between them; false for any
// other point, left to the general reading below. Nearly every height of a profile is
// one of these (and these two routines are inlined: a call for each costs clashes 5 %).
struct block_cells {
    const dem_block* block;
    size_t place[4];
    double tx, ty;
};
[[gnu::always_inline]] inline bool cells_within_block(dem_cursor& cursor, int raster, const dem_raster& r, double fx,
                                                   double fy, block_cells& a) {
    if (!(fx >= 0 && fy >= 0 && fx <= r.width - 1 && fy <= r.height - 1) || r.width < 2 || r.height < 2) return false;
    long x0 = std::min(static_cast<long>(fx), static_cast<long>(r.width - 2));
    long y0 = std::min(static_cast<long>(fy), static_cast<long>(r.height - 2));
    if (x0 / block_size != (x0 + 1) / block_size || y0 / block_size != (y0 + 1) / block_size) return false;
    const dem_block* b = block_of(cursor, raster, static_cast<int>(x0 / block_size), static_cast<int>(y0 / block_size));
    const int bx0 = static_cast<int>(x0) - b->x0, by0 = static_cast<int>(y0) - b->y0;
    const int xs[4] = {bx0, bx0 + 1, bx0, bx0 + 1}, ys[4] = {by0, by0, by0 + 1, by0 + 1};
    for (int k = 0; k < 4; ++k) a.place[k] = dem_block::place(b->squares_across, xs[k], ys[k]);
    a.block = b;
    a.tx = fx - static_cast<double>(x0);
    a.ty = fy - static_cast<double>(y0);
    return true;
}

// The height from the four cells, as the general reading computes it (the same weights
// and sums in the same order); false when one of them is void.
[[gnu::always_inline]] inline bool height_within_block(const block_cells& a, double& height_m) {
    const float* squares = a.block->squares;
    float v[4] = {squares[a.place[0]], squares[a.place[1]], squares[a.place[2]], squares[a.place[3]]};
    if (std::isnan(v[0]) || std::isnan(v[1]) || std::isnan(v[2]) || std::isnan(v[3])) return false;
    double w[4] = {(1 - a.tx) * (1 - a.ty), a.tx * (1 - a.ty), (1 - a.tx) * a.ty, a.tx * a.ty};
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += w[k] * v[k];
    height_m = sum;
    return true;
}

// The cells of a position within one block, their lines of memory asked for now (the
// block stays in the cursor's recent or among its retired); block null for any other.
void cells_ahead(dem_cursor& cursor, lat_lon at, block_cells& a) {
    double fx = 0, fy = 0;
    int raster = first_covering(*cursor.dem, at, fx, fy, &cursor);
    if (raster < 0 || !cells_within_block(cursor, raster, cursor.dem->rasters[raster], fx, fy, a)) {
        a.block = nullptr;
        return;
    }
    for (size_t place : a.place) __builtin_prefetch(a.block->squares + place);
}

}  // namespace

int covering_raster(const dem_set& dem, lat_lon at) {
    double fx, fy;
    return first_covering(dem, at, fx, fy);
}

bool dem_ground(dem_cursor& cursor, lat_lon at, double& height_m) {
    dem_answer answer = dem_height(cursor, at, height_m);
    return answer == dem_found || answer == dem_void_filled;
}

bool dem_ground_or_why(dem_cursor& cursor, lat_lon at, double& height_m, std::string& why) {
    dem_answer answer = dem_height(cursor, at, height_m);
    if (answer == dem_found || answer == dem_void_filled) return true;
    why = dem_no_ground_text(*cursor.dem, at, answer);
    return false;
}

std::string dem_no_ground_text(const dem_set& dem, lat_lon at, dem_answer answer) {
    int i = covering_raster(dem, at);
    if (answer == dem_uncovered || i < 0) return "lies outside every DEM";
    const std::string& path = dem.rasters[i].path;
    if (answer == dem_unreadable) {
        std::string why;
        {
            std::lock_guard<std::mutex> hold(*dem.shared->raster_locks[i]);
            why = dem.shared->failures[i];
        }
        return "lies where the DEM " + path + " cannot be read" + (why.empty() ? "" : " (" + why + ")");
    }
    return "lies on voids of the DEM " + path + ": no valid cell within " + std::to_string(fill_rings) + " cells";
}

double dem_spacing_degrees(const dem_set& dem, lat_lon at) {
    int i = covering_raster(dem, at);
    return i < 0 ? 0 : std::max(dem.rasters[i].cell_lat, finest_spacing_degrees);
}

dem_answer dem_height(dem_cursor& cursor, lat_lon at, double& height_m, dem_corners* corners) {
    const dem_set& dem = *cursor.dem;
    double fx = 0, fy = 0;
    int raster = first_covering(dem, at, fx, fy, &cursor);
    if (raster < 0) return dem_uncovered;
    const dem_raster& r = dem.rasters[raster];
    block_cells within;
    if (!corners && cells_within_block(cursor, raster, r, fx, fy, within) && height_within_block(within, height_m))
        return dem_found;
    // Past the last cell centres the cells of the raster beyond, where one lies there
    // (the nearest cell found only then, as most heights lie within).
    auto near = [](double f, int n) { return static_cast<long>(std::clamp(std::round(f), 0.0, n - 1.0)); };
    long x0, x1, y0, y1;
    double tx, ty;
    axis_cells(fx, r.width, fx < 0 && raster_beyond(cursor, raster, -1, near(fy, r.height)),
               fx > r.width - 1 && raster_beyond(cursor, raster, r.width, near(fy, r.height)), x0, x1, tx);
    axis_cells(fy, r.height, fy < 0 && raster_beyond(cursor, raster, near(fx, r.width), -1),
               fy > r.height - 1 && raster_beyond(cursor, raster, near(fx, r.width), r.height), y0, y1, ty);
    cell_value v[4];
    bool inside = x0 >= 0 && y0 >= 0 && x1 < r.width && y1 < r.height;
    if (inside && x0 / block_size == x1 / block_size && y0 / block_size == y1 / block_size) {
        // the four cells in one block, as nearly always
        const dem_block* b = block_of(cursor, raster, static_cast<int>(x0 / block_size), static_cast<int>(y0 / block_size));
        const int ix0 = static_cast<int>(x0), ix1 = static_cast<int>(x1), iy0 = static_cast<int>(y0), iy1 = static_cast<int>(y1);
        const int bx0 = ix0 - b->x0, bx1 = ix1 - b->x0, by0 = iy0 - b->y0, by1 = iy1 - b->y0;
        v[0] = {b->cell(bx0, by0), cell_name(raster, ix0, iy0), b->unreadable};
        v[1] = {b->cell(bx1, by0), cell_name(raster, ix1, iy0), b->unreadable};
        v[2] = {b->cell(bx0, by1), cell_name(raster, ix0, iy1), b->unreadable};
        v[3] = {b->cell(bx1, by1), cell_name(raster, ix1, iy1), b->unreadable};
    } else {
        // A corner beyond the edge that no raster covers (at a corner of the DEM where
        // two rasters meet and a third is missing) takes the nearest cell of this one.
        const long xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        for (int k = 0; k < 4; ++k)
            if (!mosaic_cell(cursor, raster, xs[k], ys[k], v[k]))
                v[k] = own_cell(cursor, raster, static_cast<int>(std::clamp(xs[k], 0L, r.width - 1L)),
                                static_cast<int>(std::clamp(ys[k], 0L, r.height - 1L)));
    }
    double w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    double sum = 0, weight = 0;
    unsigned voids = 0;
    bool unreadable = false;
    for (int k = 0; k < 4; ++k) {
        if (corners) corners->cell[k] = v[k].name;
        if (std::isnan(v[k].metres)) {
            voids |= 1u << k;
            unreadable = unreadable || v[k].unreadable;
            continue;
        }
        sum += w[k] * v[k].metres;
        weight += w[k];
    }
    if (corners) corners->voids = voids;
    if (!voids) {
        height_m = sum;
        return dem_found;
    }
    if (weight > 1e-9) {
        height_m = sum / weight;
        return dem_void_filled;
    }
    // All four void (or the valid ones of no weight): the mean of the valid cells of
    // the nearest ring around them that has any.
    for (int ring = 1; ring <= fill_rings; ++ring) {
        double total = 0;
        int count = 0;
        for (long y = y0 - ring; y <= y1 + ring; ++y)
            for (long x = x0 - ring; x <= x1 + ring; ++x) {
                bool edge = y == y0 - ring || y == y1 + ring || x == x0 - ring || x == x1 + ring;
                cell_value cell;
                if (!edge || !mosaic_cell(cursor, raster, x, y, cell)) continue;
                if (std::isnan(cell.metres)) {
                    unreadable = unreadable || cell.unreadable;
                    continue;
                }
                total += cell.metres;
                ++count;
            }
        if (count) {
            height_m = total / count;
            return dem_void_filled;
        }
    }
    return unreadable ? dem_unreadable : dem_void;
}

void dem_heights(dem_cursor& cursor, std::span<const lat_lon> at, double* heights, dem_answer* answers) {
    // Runs of positions short enough that their cells stay in the nearest cache from
    // their asking to their reading; the blocks that leave the cursor's recent during a
    // run are kept to its end, and none after.
    const size_t run = 32;
    block_cells ahead[run];
    struct keeping {
        dem_cursor& c;
        ~keeping() {
            c.keep_retired = false;
            c.retired.clear();
        }
    } keep{cursor};
    cursor.keep_retired = true;
    for (size_t first = 0; first < at.size(); first += run) {
        size_t count = std::min(run, at.size() - first);
        cursor.retired.clear();
        for (size_t i = 0; i < count; ++i) cells_ahead(cursor, at[first + i], ahead[i]);
        for (size_t i = 0; i < count; ++i) {
            if (ahead[i].block && height_within_block(ahead[i], heights[first + i])) {
                answers[first + i] = dem_found;
                continue;
            }
            answers[first + i] = dem_height(cursor, at[first + i], heights[first + i]);
        }
    }
}
