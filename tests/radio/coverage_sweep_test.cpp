// SPDX-License-Identifier: GPL-3.0-or-later
// Coverage over synthetic DEMs: the radial sweep against each cell's own profile,
// and the shadows of a cone and of a ridge, whose shapes are worked out here.
#include <gtest/gtest.h>

#include <cmath>

#include "dem_fixture.h"
#include "radio/coverage_sweep.h"

namespace {

const double cell = 3.0 / 3600;                        // the DEMs' cells: 3" both ways
const double metres_per_degree = earth_radius_m * M_PI / 180;  // along the equator and a meridian

dem_set open_or_fail(const std::string& path) {
    dem_set dem;
    std::string error;
    EXPECT_TRUE(open_dem({path}, dem, error)) << error;
    return dem;
}

// A DEM of 3" cells, its top left corner at (west, north) degrees east and north,
// with the height of a position given in metres east and north of an origin.
synthetic_dem dem_of(double west, double north, int columns, int rows, lat_lon origin,
                     std::function<double(double x, double y)> height) {
    return {west, north, cell, columns, rows, [=](int column, int row) {
                lat_lon at{north - (row + 0.5) * cell, -(west + (column + 0.5) * cell)};
                return height((origin.lon - at.lon) * metres_per_degree * std::cos(origin.lat * M_PI / 180),
                              (at.lat - origin.lat) * metres_per_degree);
            }};
}


struct plane_point {
    double x, y;
};

plane_point plane_of(lat_lon origin, lat_lon at) {
    return {(origin.lon - at.lon) * metres_per_degree * std::cos(origin.lat * M_PI / 180),
            (at.lat - origin.lat) * metres_per_degree};
}

coverage_cells sweep(const dem_set& dem, const coverage_job& job, coverage_grid& grid) {
    grid_cost cost;
    EXPECT_TRUE(coverage_grid_around(dem, {job.site.at}, job.radius_m, 20e6, grid, cost));
    EXPECT_EQ(cost.refined, 1);
    EXPECT_EQ(cost.coarser, 1);
    coverage_cells cells;
    sweep_coverage(dem, grid, job, cells);
    return cells;
}

// Calls each(at, verdict, ratio, loss) for every cell of the window with figures.
void for_each_cell(const coverage_grid& grid, const coverage_cells& cells,
                   const std::function<void(lat_lon, terrain_verdict, size_t)>& each) {
    for_each_held(cells, [&](int column, int row, size_t i) {
        if (std::isnan(cells.loss[i])) return;
        double ratio = cells.ratio[i];
        each(coverage_cell_at(grid, column, row), std::isnan(ratio) ? verdict_clear : verdict_of(ratio), i);
    });
}

}  // namespace

TEST(CoverageSweep, AgreesWithEachCellsOwnProfile) {
    // Rolling hills (a few hundred metres of rise, some ridges) 12 km around a
    // site at 47 N, k = 4/3: the sweep's verdicts and losses against those of a
    // profile to each cell read by judge_link; once whole, once with a lake of voids
    // 4 km across north-east of the site and the DEM's edge 9 km west of it, so that
    // rays run out of terrain both ways; under either model of the loss.
    lat_lon site{47.0, -8.0};
    auto hills = [](double x, double y) {
        double h = 300 + 120 * std::sin(x / 1700.0) * std::cos(y / 2300.0);
        h += 250 * std::exp(-(std::pow((x - 3000) / 900, 2) + std::pow((y + 1500) / 2500, 2)));
        h += 180 * std::exp(-std::pow((x + y + 5000) / 700, 2));
        return h;
    };
    struct {
        const char* name;
        double west;
        bool lake;
    } cases[] = {{"whole", 7.82, false}, {"voids and an edge", 7.8818, true}};
    for (loss_model model : {model_bullington, model_itm})
    for (auto k : cases) {
        SCOPED_TRACE(k.name);
        SCOPED_TRACE(loss_model_name(model));
        int columns = static_cast<int>((8.18 - k.west) / cell), rows = static_cast<int>(0.24 / cell);
        bool lake = k.lake;
        auto ground = [=](double x, double y) { return lake && std::hypot(x - 5000, y - 4000) < 2000 ? -32768 : hills(x, y); };
        dem_set dem = open_or_fail(write_dem(std::string("coverage/hills-") + (lake ? "lake" : "whole") + ".tif",
                                             dem_of(k.west, 47.12, columns, rows, site, ground)));
        coverage_job job;
        job.site = {site, 60};
        job.radius_m = 12000;
        job.settings.model = model;
        coverage_grid grid;
        coverage_cells swept = sweep(dem, job, grid);
        coverage_cells exact;
        exact_coverage(dem, grid, job, exact);
        ASSERT_EQ(swept.ratio.size(), exact.ratio.size());
        size_t cells = 0, judged = 0, terrain_agrees = 0, verdicts_agree = 0, losses_agree = 0, losses_near = 0;
        size_t kinds[3] = {0, 0, 0};
        double bias = 0;
        for (size_t i = 0; i < exact.loss.size(); ++i) {
            ++cells;
            terrain_agrees += std::isnan(swept.loss[i]) == std::isnan(exact.loss[i]);
            if (std::isnan(exact.loss[i]) || std::isnan(swept.loss[i])) continue;
            ++judged;
            terrain_verdict v = verdict_of(exact.ratio[i]);
            ++kinds[v];
            verdicts_agree += verdict_of(swept.ratio[i]) == v;
            double off = swept.loss[i] - exact.loss[i];
            losses_agree += std::fabs(off) <= 1;
            losses_near += std::fabs(off) <= 6;
            bias += off;
        }
        // Every cell of the disc of 12 km (about 77,000 of them), each verdict well
        // represented; with the lake and the edge a sixth of them without terrain.
        EXPECT_NEAR(cells, M_PI * 12000 * 12000 / (cell * metres_per_degree * cell * metres_per_degree * std::cos(47 * M_PI / 180)),
                    cells * 0.01);
        if (lake) {
            EXPECT_LT(judged, cells * 0.9);
        } else {
            EXPECT_EQ(judged, cells);
        }
        for (size_t n : kinds) EXPECT_GT(n, judged / 20) << kinds[0] << " " << kinds[1] << " " << kinds[2];
        EXPECT_GE(terrain_agrees, cells * 0.99) << terrain_agrees << " of " << cells;
        EXPECT_GE(verdicts_agree, judged * 0.99) << verdicts_agree << " of " << judged;
        if (model == model_bullington) {
            EXPECT_GE(losses_agree, judged * 0.99) << losses_agree << " of " << judged;
        } else {
            // ITM reads more of the profile than the knife edge (the foregrounds' lines,
            // the interdecile range), so the ray, which passes up to half a cell beside
            // a cell, moves its loss more: 91 % within 1 dB, 99.5 % within 6, unbiased.
            EXPECT_GE(losses_agree, judged * 0.9) << losses_agree << " of " << judged;
            EXPECT_GE(losses_near, judged * 0.99) << losses_near << " of " << judged;
        }
        EXPECT_LT(std::fabs(bias / static_cast<double>(judged)), 0.1) << bias / static_cast<double>(judged);
    }
}

TEST(CoverageSweep, TheShadowOfACone) {
    // A cone 200 m high, 1.5 km in radius at its foot, 4 km east of a site on a level
    // plain at the equator; flat Earth (k of 10^9), both antennas 30 ft. The line of
    // sight runs level at 9.144 m, so a cell is hidden exactly when its path passes
    // within rho = 1.5 km (200 - 9.144) / 200 = 1431 m of the cone's axis. Cells
    // within two cells (185 m) of that border, and those on the cone, are not judged
    // here: the DEM's cells round the cone.
    lat_lon site{0.05, -10.0};
    const double apex_x = 4000, foot = 1500, height = 200, antenna = 30 * metres_per_foot;
    auto cone = [&](double x, double y) { return std::max(0.0, height * (1 - std::hypot(x - apex_x, y) / foot)); };
    dem_set dem = open_or_fail(write_dem("coverage/cone.tif", dem_of(9.9, 0.15, 360, 240, site, cone)));
    coverage_job job;
    job.site = {site, 30};
    job.rx_ft = 30;
    job.settings.k = 1e9;
    job.radius_m = 9000;
    coverage_grid grid;
    coverage_cells cells = sweep(dem, job, grid);
    const double rho = foot * (height - antenna) / height, margin = 2 * cell * metres_per_degree;
    int hidden = 0, seen = 0;
    for_each_cell(grid, cells, [&](lat_lon at, terrain_verdict verdict, size_t) {
        plane_point p = plane_of(site, at);
        if (std::hypot(p.x - apex_x, p.y) < foot + margin) return;
        // the distance from the axis to the segment from the site to the cell
        double t = std::clamp((p.x * apex_x) / (p.x * p.x + p.y * p.y), 0.0, 1.0);
        double miss = std::hypot(t * p.x - apex_x, t * p.y);
        if (std::fabs(miss - rho) < margin) return;
        SCOPED_TRACE(testing::Message() << "cell " << p.x << " m east, " << p.y << " m north");
        if (miss < rho) {
            EXPECT_EQ(verdict, verdict_obstructed);
            ++hidden;
        } else {
            EXPECT_NE(verdict, verdict_obstructed);
            ++seen;
        }
    });
    EXPECT_GT(hidden, 1000);
    EXPECT_GT(seen, 10000);
}

TEST(CoverageSweep, TheShadowOfARidge) {
    // A plateau 60 m high from 3 to 3.5 km east of a site on a level plain at the
    // equator, along the meridian; flat Earth, the site's antenna 400 ft (121.92 m),
    // the receivers' 30 ft (9.144 m). The line of sight to a cell X m east falls
    // (121.92 - 9.144) / X a metre and crosses the plateau's far edge at a fraction
    // 3500 / X of the way, whatever the cell's north: the path is blocked exactly when
    // 121.92 - 112.776 * 3500 / X < 60, that is from 3.5 km out to X = 3500 * 112.776 /
    // 61.92 = 6374.6 m. The shadow is a band along the ridge; the cells within three
    // steps of its ends are not judged, as the DEM's cells round the plateau's edge.
    lat_lon site{0.05, -10.0};
    const double near_edge = 3000, far_edge = 3500, top = 60, a = 400 * metres_per_foot, rx = 30 * metres_per_foot;
    auto plateau = [&](double x, double) { return x >= near_edge && x <= far_edge ? top : 0.0; };
    dem_set dem = open_or_fail(write_dem("coverage/ridge.tif", dem_of(9.9, 0.15, 360, 240, site, plateau)));
    coverage_job job;
    job.site = {site, 400};
    job.settings.k = 1e9;
    job.radius_m = 9000;
    coverage_grid grid;
    coverage_cells cells = sweep(dem, job, grid);
    const double shadow_end = far_edge * (a - rx) / (a - top), margin = 3 * cell * metres_per_degree;
    EXPECT_NEAR(shadow_end, 6374.6, 0.1);
    int hidden = 0, seen = 0;
    for_each_cell(grid, cells, [&](lat_lon at, terrain_verdict verdict, size_t) {
        plane_point p = plane_of(site, at);
        if (p.x < far_edge + margin || std::fabs(p.x - shadow_end) < margin) return;
        SCOPED_TRACE(testing::Message() << "cell " << p.x << " m east, " << p.y << " m north");
        if (p.x < shadow_end) {
            EXPECT_EQ(verdict, verdict_obstructed);
            ++hidden;
        } else {
            EXPECT_NE(verdict, verdict_obstructed);
            ++seen;
        }
    });
    EXPECT_GT(hidden, 3000);
    EXPECT_GT(seen, 1000);
}
