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
    // Cells twice as large as all but the tallest tenth of the antennas reach. Each pair is
    // looked for from its end of the larger radius, which searches as many cells
    // around its own as its reach needs; a chord is never longer than its arc.
    std::vector<double> radii;
    radii.reserve(points.size());
    for (const reach_point& p : points) radii.push_back(p.radius_miles);
    size_t tall = radii.size() - 1 - radii.size() / 10;
    std::nth_element(radii.begin(), radii.begin() + static_cast<long>(tall), radii.end());
    double cell = std::max(2 * radii[tall], 2 * earth_radius_miles / (1 << 19));
    auto cell_of = [&](double v) { return static_cast<int64_t>(std::floor((v + earth_radius_miles) / cell)); };
    const int64_t last_cell = cell_of(earth_radius_miles);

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
        double r = points[i].radius_miles;
        int64_t span = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(2 * r / cell)));
        int64_t cx = cell_of(at[i].x), cy = cell_of(at[i].y), cz = cell_of(at[i].z);
        int64_t z_low = std::max<int64_t>(0, cz - span), z_high = std::min(last_cell, cz + span);
        // The cells of one column (x, y) stand together, ordered by z.
        for (int64_t x = std::max<int64_t>(0, cx - span); x <= std::min(last_cell, cx + span); ++x)
            for (int64_t y = std::max<int64_t>(0, cy - span); y <= std::min(last_cell, cy + span); ++y) {
                int64_t high = cell_key(x, y, z_high);
                auto it = std::lower_bound(cells.begin(), cells.end(), cell_key(x, y, z_low),
                                           [](const cell_entry& e, int64_t k) { return e.key < k; });
                for (; it != cells.end() && it->key <= high; ++it) {
                    size_t j = it->index;
                    double rj = points[j].radius_miles;
                    if (rj > r || (rj == r && j <= i)) continue;
                    // The chord is never longer than the arc: most candidates are
                    // dismissed without a great circle.
                    double dx = at[i].x - at[j].x, dy = at[i].y - at[j].y, dz = at[i].z - at[j].z;
                    double reach = r + rj;
                    if (dx * dx + dy * dy + dz * dz > reach * reach) continue;
                    if (great_circle_miles(points[i].at, points[j].at) <= reach) near.push_back({std::min(i, j), std::max(i, j)});
                }
            }
    }
    std::sort(near.begin(), near.end());
    for (auto [i, j] : near) found(i, j, great_circle_miles(points[i].at, points[j].at));
}
