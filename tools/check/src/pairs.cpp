#include "pairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

const double radians = M_PI / 180;

struct surface_point {
    double x, y, z;  // miles from the Earth's centre
};

surface_point on_surface(lat_lon p) {
    double lat = p.lat * radians, lon = -p.lon * radians;
    return {earth_radius_miles * cos(lat) * cos(lon), earth_radius_miles * cos(lat) * sin(lon),
            earth_radius_miles * sin(lat)};
}

struct cell_entry {
    int64_t key;
    uint32_t index;
};

// Cells are counted from the cube around the Earth, 2^20 to an axis at most.
int64_t cell_key(int64_t cx, int64_t cy, int64_t cz) { return (cx << 42) | (cy << 21) | cz; }

}  // namespace

double great_circle_miles(lat_lon a, lat_lon b) {
    double lat1 = a.lat * radians, lat2 = b.lat * radians;
    double d_lat = lat2 - lat1;
    double d_lon = std::remainder(b.lon - a.lon, 360.0) * radians;
    double h = sin(d_lat / 2) * sin(d_lat / 2) + cos(lat1) * cos(lat2) * sin(d_lon / 2) * sin(d_lon / 2);
    return 2 * earth_radius_miles * asin(std::min(1.0, sqrt(h)));
}

void for_each_pair_in_reach(const std::vector<reach_point>& points,
                            const std::function<void(size_t, size_t, double)>& found) {
    if (points.size() < 2) return;
    double largest = 0;
    for (const reach_point& p : points) largest = std::max(largest, p.radius_miles);
    // A chord is never longer than its arc, so two points in reach lie in the same or
    // neighbouring cells of this size.
    double cell = std::max(2 * largest, 2 * earth_radius_miles / (1 << 19));
    auto cell_of = [&](double v) { return static_cast<int64_t>(std::floor((v + earth_radius_miles) / cell)); };

    std::vector<surface_point> at(points.size());
    std::vector<cell_entry> cells(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        at[i] = on_surface(points[i].at);
        cells[i] = {cell_key(cell_of(at[i].x), cell_of(at[i].y), cell_of(at[i].z)), static_cast<uint32_t>(i)};
    }
    std::sort(cells.begin(), cells.end(),
              [](const cell_entry& a, const cell_entry& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });

    std::vector<std::pair<size_t, size_t>> near;
    for (size_t i = 0; i < points.size(); ++i) {
        int64_t cx = cell_of(at[i].x), cy = cell_of(at[i].y), cz = cell_of(at[i].z);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    if (cx + dx < 0 || cy + dy < 0 || cz + dz < 0) continue;
                    int64_t key = cell_key(cx + dx, cy + dy, cz + dz);
                    auto it = std::lower_bound(cells.begin(), cells.end(), key,
                                               [](const cell_entry& e, int64_t k) { return e.key < k; });
                    for (; it != cells.end() && it->key == key; ++it) {
                        size_t j = it->index;
                        if (j <= i) continue;
                        double d = great_circle_miles(points[i].at, points[j].at);
                        if (d <= points[i].radius_miles + points[j].radius_miles) near.push_back({i, j});
                    }
                }
    }
    std::sort(near.begin(), near.end());
    for (auto [i, j] : near) found(i, j, great_circle_miles(points[i].at, points[j].at));
}
