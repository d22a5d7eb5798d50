// SPDX-License-Identifier: GPL-3.0-or-later
#include "pairs.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace {

struct surface_point {
    double x, y, z;  // miles from the Earth's centre
};

surface_point on_surface(lat_lon p) {
    const double radians = M_PI / 180;
    double lat = p.lat * radians, lon = -p.lon * radians;
    return {earth_radius_miles * cos(lat) * cos(lon), earth_radius_miles * cos(lat) * sin(lon),
            earth_radius_miles * sin(lat)};
}

// Radii up to 1 mile are class 0, those up to 2^k class k: a grid's cells suit the
// largest radius of its class, and a few tall antennas do not widen every search.
int radius_class(double radius) {
    int k = 0;
    for (double top = 1; radius > top && k < 62; top *= 2) ++k;
    return k;
}

// A point in its cell, with what the comparison needs, so that a search reads the
// entries of a cell one after another.
struct cell_entry {
    int64_t key;
    surface_point at;
    double radius_miles;
    uint32_t index;
};

// The points of one channel and one class of radius, sorted by cell, then by index.
struct grid {
    double cell = 0;   // edge of a cell in miles
    double reach = 0;  // the largest radius among them
    std::vector<cell_entry> entries;
    std::vector<uint32_t> x_start;  // the first entry of each x and beyond, so that a search is short
};

// Cells are counted from the cube around the Earth, 2^20 to an axis at most.
const double smallest_cell = 2 * earth_radius_miles / (1 << 19);
int64_t cell_of(double v, double cell) { return static_cast<int64_t>(std::floor((v + earth_radius_miles) / cell)); }
int64_t cell_key(int64_t cx, int64_t cy, int64_t cz) { return (cx << 42) | (cy << 21) | cz; }

using channel_grids = std::unordered_map<long, std::vector<grid>>;  // by channel, then class

channel_grids make_grids(const std::vector<reach_point>& points) {
    channel_grids grids;
    for (size_t i = 0; i < points.size(); ++i) {
        surface_point at = on_surface(points[i].at);
        std::vector<grid>& classes = grids[points[i].channel_hz];
        size_t k = static_cast<size_t>(radius_class(points[i].radius_miles));
        while (classes.size() <= k) {
            classes.emplace_back();
            classes.back().cell = std::max(2 * std::ldexp(1.0, static_cast<int>(classes.size() - 1)), smallest_cell);
        }
        grid& g = classes[k];
        g.reach = std::max(g.reach, points[i].radius_miles);
        g.entries.push_back({cell_key(cell_of(at.x, g.cell), cell_of(at.y, g.cell), cell_of(at.z, g.cell)), at,
                             points[i].radius_miles, static_cast<uint32_t>(i)});
    }
    for (auto& [hz, classes] : grids)
        for (grid& g : classes) {
            std::sort(g.entries.begin(), g.entries.end(), [](const cell_entry& a, const cell_entry& b) {
                return a.key != b.key ? a.key < b.key : a.index < b.index;
            });
            // x_start[x]: the number of entries in x cells below x, the first of cell x or
            // past it. Filled a run of cells per entry, not a step per cell: a grid spans
            // thousands of cells and most hold no entry.
            g.x_start.assign(static_cast<size_t>(cell_of(earth_radius_miles, g.cell)) + 2,
                             static_cast<uint32_t>(g.entries.size()));
            size_t filled = 0;
            for (size_t e = 0; e < g.entries.size(); ++e) {
                int64_t cell_x = g.entries[e].key >> 42;
                size_t end = cell_x < 0 ? 0 : std::min(static_cast<size_t>(cell_x) + 1, g.x_start.size());
                if (end <= filled) continue;
                std::fill(g.x_start.begin() + static_cast<std::ptrdiff_t>(filled),
                          g.x_start.begin() + static_cast<std::ptrdiff_t>(end), static_cast<uint32_t>(e));
                filled = end;
            }
        }
    return grids;
}

// The partners j > i of point i, sorted by j.
void partners_of(size_t i, const std::vector<reach_point>& points, const channel_grids& grids, long neighbour_hz,
                 std::vector<std::pair<size_t, double>>& partners) {
    partners.clear();
    const surface_point p = on_surface(points[i].at);
    double r = points[i].radius_miles;
    auto consider = [&](const cell_entry& e) {
        if (e.index <= i) return;
        double dx = p.x - e.at.x, dy = p.y - e.at.y, dz = p.z - e.at.z;
        double reach = r + e.radius_miles;
        // A chord is never longer than its arc: most candidates are dismissed without
        // a great circle (the margin covers the rounding of both).
        if (dx * dx + dy * dy + dz * dz > reach * reach * (1 + 1e-9) + 1e-9) return;
        double d = great_circle_miles(points[i].at, points[e.index].at);
        if (within_reach(d, r, e.radius_miles)) partners.push_back({e.index, d});
    };
    const long channels[3] = {points[i].channel_hz, points[i].channel_hz - neighbour_hz,
                              points[i].channel_hz + neighbour_hz};
    for (int c = 0; c < (neighbour_hz == 0 ? 1 : 3); ++c) {
        auto classes = grids.find(channels[c]);
        if (classes == grids.end()) continue;
        for (const grid& g : classes->second) {
            if (g.entries.empty()) continue;
            // A point in reach is as near along each axis, so within span cells.
            const int64_t last_cell = cell_of(earth_radius_miles, g.cell);
            int64_t span = std::min<int64_t>(last_cell, static_cast<int64_t>(std::floor((r + g.reach) / g.cell)) + 1);
            // A few points are compared with no search at all.
            if (16 * (2 * span + 1) >= static_cast<int64_t>(g.entries.size())) {
                for (const cell_entry& e : g.entries) consider(e);
                continue;
            }
            int64_t cx = cell_of(p.x, g.cell), cy = cell_of(p.y, g.cell), cz = cell_of(p.z, g.cell);
            int64_t z_low = std::max<int64_t>(0, cz - span), z_high = std::min(last_cell, cz + span);
            int64_t y_low = std::max<int64_t>(0, cy - span), y_high = std::min(last_cell, cy + span);
            // The cells of the columns (x, y_low..y_high) stand together, ordered by y,
            // then z: one search a row, the cells beyond z_low..z_high passed over.
            for (int64_t x = std::max<int64_t>(0, cx - span); x <= std::min(last_cell, cx + span); ++x) {
                int64_t high = cell_key(x, y_high, z_high);
                auto slab_end = g.entries.begin() + g.x_start[static_cast<size_t>(x) + 1];
                auto it = std::lower_bound(g.entries.begin() + g.x_start[static_cast<size_t>(x)], slab_end,
                                           cell_key(x, y_low, z_low), [](const cell_entry& e, int64_t k) { return e.key < k; });
                for (; it != slab_end && it->key <= high; ++it) {
                    int64_t z = it->key & ((int64_t{1} << 21) - 1);
                    if (z >= z_low && z <= z_high) consider(*it);
                }
            }
        }
    }
    std::sort(partners.begin(), partners.end());
}

const size_t block_points = 512;

using block_search = std::function<void(size_t block, std::vector<std::pair<size_t, double>>& partners)>;

// The blocks between the workers that search them, in order and at most
// pair_search_slots ahead of the one done, and the calling thread that hands each on
// when it is searched; a failure anywhere ends the search.
struct block_queue {
    size_t blocks;
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0, finished_through = 0;  // the next block to take; blocks done
    std::vector<long> searched = std::vector<long>(pair_search_slots, -1);  // the block each slot holds, once searched
    bool stop = false;
    std::exception_ptr failure;
};

// Keeps the first failure and stops every thread.
void fail(block_queue& queue) {
    std::lock_guard<std::mutex> hold(queue.lock);
    if (!queue.failure) queue.failure = std::current_exception();
    queue.stop = true;
    queue.changed.notify_all();
}

// A worker: takes the next block while it is within reach of the one done.
void search_blocks(block_queue& queue, const block_search& search) {
    std::vector<std::pair<size_t, double>> partners;
    for (;;) {
        size_t block;
        {
            std::unique_lock<std::mutex> hold(queue.lock);
            queue.changed.wait(hold, [&] {
                return queue.stop || queue.next >= queue.blocks || queue.next < queue.finished_through + pair_search_slots;
            });
            if (queue.stop || queue.next >= queue.blocks) return;
            block = queue.next++;
        }
        try {
            search(block, partners);
        } catch (...) {
            fail(queue);
            return;
        }
        std::lock_guard<std::mutex> hold(queue.lock);
        queue.searched[block % pair_search_slots] = static_cast<long>(block);
        queue.changed.notify_all();
    }
}

// The calling thread: each block handed to done in order, as soon as it is searched.
void hand_on_blocks(block_queue& queue, const std::function<void(size_t)>& done) {
    try {
        for (size_t block = 0; block < queue.blocks; ++block) {
            size_t slot = block % pair_search_slots;
            {
                std::unique_lock<std::mutex> hold(queue.lock);
                queue.changed.wait(hold, [&] { return queue.stop || queue.searched[slot] == static_cast<long>(block); });
                if (queue.stop) break;
            }
            done(slot);
            std::lock_guard<std::mutex> hold(queue.lock);
            queue.searched[slot] = -1;
            queue.finished_through = block + 1;
            queue.changed.notify_all();
        }
    } catch (...) {
        fail(queue);
    }
}

}  // namespace

void for_each_pair_in_blocks(const std::vector<reach_point>& points, long neighbour_hz,
                             const std::function<void(size_t, size_t, size_t, double)>& found,
                             const std::function<void(size_t)>& done) {
    const channel_grids grids = make_grids(points);
    const size_t blocks = (points.size() + block_points - 1) / block_points;
    block_search search = [&](size_t block, std::vector<std::pair<size_t, double>>& partners) {
        size_t slot = block % pair_search_slots;
        for (size_t i = block * block_points; i < std::min(points.size(), (block + 1) * block_points); ++i) {
            partners_of(i, points, grids, neighbour_hz, partners);
            for (auto [j, d] : partners) found(slot, i, j, d);
        }
    };
    size_t threads = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, pair_search_slots / 2, blocks});
    auto alone = [&] {
        std::vector<std::pair<size_t, double>> partners;
        for (size_t block = 0; block < blocks; ++block) {
            search(block, partners);
            done(block % pair_search_slots);
        }
    };
    if (threads <= 1) return alone();
    block_queue queue;
    queue.blocks = blocks;
    std::vector<std::thread> workers;
    try {
        for (size_t t = 0; t < threads; ++t) workers.emplace_back([&] { search_blocks(queue, search); });
    } catch (const std::system_error&) {
        // No more threads to be had: those that started do the work.
    }
    if (workers.empty()) return alone();
    hand_on_blocks(queue, done);
    for (std::thread& worker : workers) worker.join();
    if (queue.failure) std::rethrow_exception(queue.failure);
}
