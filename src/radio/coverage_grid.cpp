// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/coverage_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "radio/units.h"

namespace {

const double radians = M_PI / 180;
// The DEM's cells coarser than this are judged in parts no coarser.
const double coarsest_step_degrees = 3.0 / 3600;
const float no_figure = std::numeric_limits<float>::quiet_NaN();

}  // namespace

void coverage_cells::place(size_t i, int& column, int& row) const {
    size_t r = static_cast<size_t>(std::upper_bound(row_start.begin(), row_start.end(), i) - row_start.begin()) - 1;
    row = row0 + static_cast<int>(r);
    column = first_column[r] + static_cast<int>(i - row_start[r]);
}

void hold_window(coverage_cells& cells, int column0, int row0, int columns, int rows) {
    cells.column0 = column0;
    cells.row0 = row0;
    cells.columns = columns;
    cells.rows = rows;
    cells.first_column.assign(rows, column0);
    cells.row_start.resize(rows + 1);
    for (int r = 0; r <= rows; ++r) cells.row_start[r] = static_cast<size_t>(r) * columns;
    cells.ratio.assign(cells.row_start.back(), no_figure);
    cells.loss.assign(cells.row_start.back(), no_figure);
}

void for_each_held(const coverage_cells& cells, const std::function<void(int, int, size_t)>& each) {
    for (int r = 0; r < cells.rows; ++r)
        for (size_t i = cells.row_start[r]; i < cells.row_start[r + 1]; ++i)
            each(cells.first_column[r] + static_cast<int>(i - cells.row_start[r]), cells.row0 + r, i);
}

lat_lon coverage_cell_at(const coverage_grid& grid, int column, int row) {
    double east = grid.west_e + column * grid.step_lon;
    if (east > 180 || east < -180) east = std::remainder(east, 360.0);
    return {grid.north - row * grid.step_lat, -east};
}

double coverage_cell_sq_miles(const coverage_grid& grid, int row) {
    double lat = coverage_cell_at(grid, 0, row).lat * radians;
    return grid.step_lat * radians * earth_radius_miles * grid.step_lon * radians * earth_radius_miles * cos(lat);
}

bool coverage_grid_around(const dem_set& dem, const std::vector<lat_lon>& sites, double radius_m, double most_cells,
                          coverage_grid& grid, grid_cost& cost) {
    int first = sites.empty() ? -1 : covering_raster(dem, sites[0]);
    if (first < 0) return false;
    const dem_raster& r = dem.rasters[first];
    // The raster's extent lies on the Earth, so its cells are at most 360 degrees and
    // refined at most 432,000.
    cost.refined = std::max(1, static_cast<int>(std::ceil(r.cell_lat / coarsest_step_degrees - 1e-9)));
    double part_lon = r.cell_lon / cost.refined, part_lat = r.cell_lat / cost.refined;
    auto merge = [](double step) { return step < finest_spacing_degrees ? std::ceil(finest_spacing_degrees / step - 1e-9) : 1.0; };
    cost.merged = merge(part_lat);
    grid.step_lon = part_lon * merge(part_lon);
    grid.step_lat = part_lat * cost.merged;
    double base_east = r.west + part_lon / 2, base_north = r.north - part_lat / 2;
    double angle = radius_m / earth_radius_m / radians;
    double north = -90, south = 90, west = INFINITY, east = -INFINITY;
    for (lat_lon s : sites) {
        double n = std::min(89.9, s.lat + angle), so = std::max(-89.9, s.lat - angle);
        double widest = std::max(std::fabs(n), std::fabs(so));
        double across = std::min(180.0, angle / cos(widest * radians));
        // east of the first site's longitude, so that an area across the antimeridian
        // stays in one piece
        double e = -s.lon + std::remainder(-s.lon - -sites[0].lon, 360.0) - (-s.lon - -sites[0].lon);
        north = std::max(north, n);
        south = std::min(south, so);
        west = std::min(west, e - across);
        east = std::max(east, e + across);
    }
    double column0 = std::floor((west - base_east) / grid.step_lon), row0 = std::floor((base_north - north) / grid.step_lat);
    grid.west_e = base_east + column0 * grid.step_lon;
    grid.north = base_north - row0 * grid.step_lat;
    double columns = std::ceil((east - grid.west_e) / grid.step_lon) + 1;
    double rows = std::ceil((grid.north - south) / grid.step_lat) + 1;
    cost.area_cells = columns * rows;
    auto cells_at = [&](double by) { return std::ceil(columns / by) * std::ceil(rows / by); };
    double f = std::max(1.0, std::floor(std::sqrt(cost.area_cells / most_cells)));
    while (cells_at(f) > most_cells) ++f;
    cost.coarser = static_cast<int>(f);
    grid.step_lon *= f;
    grid.step_lat *= f;
    grid.columns = static_cast<int>(std::ceil(columns / f));
    grid.rows = static_cast<int>(std::ceil(rows / f));
    return true;
}

terrain_verdict cell_verdict(float ratio, float loss) {
    if (std::isnan(loss)) return verdict_no_terrain;
    return std::isnan(ratio) ? verdict_clear : verdict_of(ratio);
}
