// SPDX-License-Identifier: GPL-3.0-or-later
// Links judged over synthetic DEMs the tests write: a flat plain, a sharp ridge, voids,
// missing and meeting tiles, the antimeridian, and DEMs that cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "dem_fixture.h"
#include "radio/for_each_path.h"
#include "radio/great_circle.h"
#include "radio/loss.h"
#include "radio/terrain_path.h"

namespace {

const double step_degrees = 3.0 / 3600;

dem_set open_or_fail(const std::vector<std::string>& paths) {
    dem_set dem;
    std::string error;
    EXPECT_TRUE(open_dem(paths, dem, error)) << error;
    return dem;
}

// By Bullington's knife edge, whose figures these tests hold.
terrain_link judge(const dem_set& dem, path_end a, path_end b, bool heights = false) {
    dem_cursor cursor(dem);
    terrain_settings settings;
    settings.model = model_bullington;
    return judge_link(cursor, a, b, 145, settings, heights ? detail_clear_heights : detail_clearance);
}

// A level plain at 100 m, 0.01 degree cells, 40 by 5 cells along a meridian at 5 E.
synthetic_dem plain() {
    return {5.0, 50.4, 0.01, 5, 40, [](int, int) { return 100.0; }};
}

}  // namespace

TEST(TerrainDem, APlainFollowsTheSmoothEarthHorizon) {
    // Over level ground the line of sight of two 50 ft antennas meets the bulge
    // d1 d2 / (2 k a) at the middle when sqrt(2 k a h) from each: 10 miles (the
    // program's horizon of sqrt(2 h) miles) each way, to 0.02 %. Under half a mile the
    // first Fresnel zone is 60 % clear; short of the horizon the path is marginal,
    // past it obstructed.
    dem_set dem = open_or_fail({write_dem("plain.tif", plain())});
    struct {
        double miles;
        terrain_verdict verdict;
    } cases[] = {{0.4, verdict_clear}, {5, verdict_marginal}, {19.9, verdict_marginal}, {20.1, verdict_obstructed}};
    lat_lon a{50.38, -5.025};
    for (auto c : cases) {
        SCOPED_TRACE(c.miles);
        lat_lon b{a.lat - c.miles / (earth_radius_miles * M_PI / 180), a.lon};
        terrain_link link = judge(dem, {a, 50}, {b, 50});
        EXPECT_EQ(link.figures.clearance_verdict, c.verdict);
        EXPECT_NEAR(link.distance_miles, c.miles, 1e-6);
        EXPECT_NEAR(link.ground_a_ft, 100 / metres_per_foot, 1e-3);
        EXPECT_EQ(link.void_samples, 0);
        EXPECT_EQ(
            link.samples,
            static_cast<int>(path_steps(c.miles * metres_per_mile, step_degrees * M_PI / 180 * earth_radius_m)) + 1);
    }
}

TEST(TerrainDem, ASharpRidgeGivesTheRatioItWasBuiltFor) {
    // A ridge one cell (0.01 degree) wide across a north-south path at 5.025 E, its
    // crest on the centre of row 30 (49.995 N); the ends 99.75 steps of 3" (the
    // finest sampling, 92.663 m each on the sphere of 6371.0 km) either side, so the
    // path of 18,486.4 m has 200 steps and its middle sample lies on the crest.
    // Both antennas 200 m over level ground at 0 m: the line of sight is 200 m high at
    // the crest, the bulge there (9,243.2 m)^2 / (2 * 4/3 * 6,371,009 m) = 5.029 m and
    // R1 = sqrt(2.0675 m * 9,243.2 * 9,243.2 / 18,486.4) = 97.751 m. A crest of
    // 200 - 5.029 - ratio * 97.751 m gives the ratio: 136.32 m for 0.6, 194.97 m for
    // 0 and 243.85 m for -0.5. Everywhere else the path is clear (1.99 over the plain).
    const double d = 199.5 * step_degrees * M_PI / 180 * earth_radius_m;
    const double bulge = (d / 2) * (d / 2) / (2 * default_k_factor * earth_radius_m);
    const double r1 = std::sqrt(wavelength_m(145) * (d / 2) * (d / 2) / d);
    EXPECT_NEAR(bulge, 5.029, 0.001);
    EXPECT_NEAR(r1, 97.751, 0.001);
    struct {
        double ratio, crest_m;
        terrain_verdict verdict;
        int clear_height_b_ft;
    } cases[] = {
        {0.6, 136.32, verdict_clear, 657}, {0, 194.97, verdict_marginal, -1}, {-0.5, 243.85, verdict_obstructed, -1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.ratio);
        double crest = 200 - bulge - c.ratio * r1;
        EXPECT_NEAR(crest, c.crest_m, 0.005);
        // A tenth of a millimetre lower, so that rounding in the interpolation cannot
        // take the ratio under 0.6 or 0.
        double built = crest - 1e-4;
        synthetic_dem ridge{5.0, 50.3, 0.01, 5, 60, [&](int, int row) { return row == 30 ? built : 0.0; }};
        dem_set dem = open_or_fail({write_dem("ridge.tif", ridge)});
        lat_lon top = cell_centre(ridge, 2, 30);
        double half = 99.75 * step_degrees;
        path_end a{{top.lat - half, top.lon}, 200 / metres_per_foot},
            b{{top.lat + half, top.lon}, 200 / metres_per_foot};
        terrain_link link = judge(dem, a, b, true);
        EXPECT_EQ(link.samples, 201);
        EXPECT_NEAR(link.figures.clearance.ratio, c.ratio, 1e-5);
        EXPECT_EQ(link.figures.clearance_verdict, c.verdict);
        EXPECT_EQ(link.figures.clearance.worst, 100u);
        EXPECT_NEAR(link.worst_at.lat, top.lat, 1e-9);
        EXPECT_NEAR(link.worst_miles, d / 2 / metres_per_mile, 1e-6);
        EXPECT_NEAR(link.worst_ground_ft, built / metres_per_foot, 1e-3);
        // Over the crest the ground is a single knife edge of nu = -ratio sqrt(2):
        // clearance h = -ratio R1, nu = h sqrt(2 d / (lambda d1 d2)) = -ratio sqrt(2).
        double j = knife_edge_loss_db(-c.ratio * std::sqrt(2.0));
        EXPECT_NEAR(link.figures.diffraction_db, j + (1 - std::exp(-j / 6)) * (10 + 0.02 * d / 1000), 0.01);
        EXPECT_NEAR(link.figures.free_space_db, free_space_loss_db(145, d), 1e-9);
        EXPECT_NEAR(link.figures.margin_db, margin_db(radio_budget{}, link.figures.path_loss_db), 1e-9);
        // Clear with 200 m (656.2 ft) at the crest's ratio 0.6: the smallest whole
        // number of feet that clears is 657. At the ratio 0, B alone would need the line
        // of sight 58.6 m higher at the middle, 117.3 m more than 200 m (1041 ft).
        EXPECT_EQ(link.figures.clear_height_b_ft, c.clear_height_b_ft);
    }
}

TEST(TerrainDem, VoidsAreFilledAndCounted) {
    // A few void cells across the path are filled from their valid neighbours; a
    // long stretch of them makes the path no_terrain.
    // Cells of 0.002 degree: a void row touches the samples of two cells' width, 2 %
    // of a path of 100 cells; 30 void rows touch 31 %.
    for (int void_rows : {1, 30}) {
        SCOPED_TRACE(void_rows);
        synthetic_dem holes{5.0,   50.4,
                            0.002, 5,
                            200,   [&](int, int row) {
                                return row >= 90 && row < 90 + void_rows ? -32768.0 : 100.0; }};
        dem_set dem = open_or_fail({write_dem("voids.tif", holes)});
        path_end a{cell_centre(holes, 2, 50), 50}, b{cell_centre(holes, 2, 150), 50};
        terrain_link link = judge(dem, a, b);
        EXPECT_GT(link.void_samples, 0);
        if (void_rows == 1) {
            EXPECT_LE(link.void_cells * 100.0, default_max_voids_pct * link.cells);
            EXPECT_EQ(link.figures.clearance_verdict, verdict_marginal);
        } else {
            EXPECT_GT(link.void_cells * 100.0, default_max_voids_pct * link.cells);
            EXPECT_EQ(link.figures.verdict, link_no_terrain);
            EXPECT_FALSE(link.uncovered);
        }
    }
}

TEST(TerrainDem, BadValuesAreVoids) {
    // NaN and heights no ground has are voids, like the no-data value.
    for (double bad : {double(NAN), 1e30, -1e6, 20000.0}) {
        SCOPED_TRACE(bad);
        synthetic_dem odd = plain();
        odd.height = [&](int, int row) { return row == 20 ? bad : 100.0; };
        dem_set dem = open_or_fail({write_dem("odd.tif", odd)});
        dem_cursor cursor(dem);
        double h = 0;
        EXPECT_EQ(dem_height(cursor, cell_centre(odd, 2, 20), h), dem_void_filled);
        EXPECT_NEAR(h, 100, 1e-9);
        EXPECT_EQ(dem_height(cursor, cell_centre(odd, 2, 10), h), dem_found);
    }
}

TEST(TerrainDem, TilesMeetAndAMissingTileIsNamed) {
    // Two tiles side by side along a parallel at 50 N, 4.9-5.0 and 5.0-5.1 E, a third
    // from 5.2 E: the gap between 5.1 and 5.2 E is missing.
    auto tile = [](double west, double height) {
        return synthetic_dem{west, 50.05, 0.01, 10, 10, [=](int, int) { return height; }};
    };
    std::vector<std::string> tiles = {write_dem("t1.tif", tile(4.9, 120)), write_dem("t2.tif", tile(5.0, 120)),
                                      write_dem("t3.tif", tile(5.2, 120))};
    dem_set dem = open_or_fail(tiles);
    path_end a{{50.0, -4.92}, 50}, b{{50.0, -5.08}, 50};
    terrain_link across = judge(dem, a, b);
    EXPECT_EQ(across.void_samples, 0);
    EXPECT_FALSE(across.uncovered);
    EXPECT_NE(across.figures.verdict, link_no_terrain);
    EXPECT_NEAR(across.worst_ground_ft, 120 / metres_per_foot, 1e-3);

    terrain_link gap = judge(dem, a, {{50.0, -5.25}, 50});
    EXPECT_EQ(gap.figures.verdict, link_no_terrain);
    EXPECT_TRUE(gap.uncovered);
    // the first sample east of 5.1 E, within a step of it
    EXPECT_GT(-gap.uncovered_at.lon, 5.1);
    EXPECT_LT(-gap.uncovered_at.lon, 5.1 + 2 * step_degrees);
    EXPECT_NEAR(gap.uncovered_miles, great_circle_miles(a.at, gap.uncovered_at), 1e-6);

    // A site outside every raster: no_terrain at the site itself.
    terrain_link outside = judge(dem, {{51.0, -5.0}, 50}, a);
    EXPECT_TRUE(outside.uncovered);
    EXPECT_EQ(outside.uncovered_miles, 0);
}

TEST(TerrainDem, TheFirstRasterThatCoversAPointWins) {
    synthetic_dem low = plain(), high = plain();
    high.height = [](int, int) { return 300.0; };
    std::string low_path = write_dem("first/a.tif", low), high_path = write_dem("first/b.tif", high);
    write_file("first/readme.txt", "not a raster\n");
    for (bool low_first : {true, false}) {
        dem_set dem = open_or_fail({low_first ? low_path : high_path, low_first ? high_path : low_path});
        dem_cursor cursor(dem);
        double h = 0;
        EXPECT_EQ(dem_height(cursor, cell_centre(low, 2, 10), h), dem_found);
        EXPECT_NEAR(h, low_first ? 100 : 300, 1e-6);
    }
    // A directory's rasters go by name; the text beside them is passed over.
    dem_set dem = open_or_fail({test_dir() + "first"});
    EXPECT_EQ(dem.rasters.size(), 2u);
    dem_cursor cursor(dem);
    double h = 0;
    dem_height(cursor, cell_centre(low, 2, 10), h);
    EXPECT_NEAR(h, 100, 1e-6);
}

TEST(TerrainDem, SrtmTilesAndRastersInZips) {
    // An SRTM 3" tile (1201 x 1201 cells, their centres on whole seconds) zipped as
    // SRTM ships them, N50E005.hgt.zip, and an ASCII grid in a zip of its own, both
    // written through GDAL's /vsizip/: the tile a plain sloping 1 m a cell eastward
    // from 100 m, the grid level at 300 m.
    GDALAllRegister();
    auto write_through = [](const char* driver, const std::string& path, int size, double west, double north,
                            double cell, const std::function<double(int)>& height) {
        GDALDatasetH mem = GDALCreate(GDALGetDriverByName("MEM"), "", size, size, 1, GDT_Int16, nullptr);
        double transform[6] = {west, cell, 0, north, 0, -cell};
        GDALSetGeoTransform(mem, transform);
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(srs, 4326);
        GDALSetSpatialRef(mem, srs);
        OSRDestroySpatialReference(srs);
        std::vector<int16_t> cells(static_cast<size_t>(size) * size);
        for (size_t k = 0; k < cells.size(); ++k) cells[k] = static_cast<int16_t>(height(static_cast<int>(k % size)));
        EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(mem, 1), GF_Write, 0, 0, size, size, cells.data(), size, size,
                               GDT_Int16, 0, 0),
                  CE_None);
        GDALDatasetH out =
            GDALCreateCopy(GDALGetDriverByName(driver), path.c_str(), mem, FALSE, nullptr, nullptr, nullptr);
        EXPECT_NE(out, nullptr) << path;
        if (out) GDALClose(out);
        GDALClose(mem);
    };
    std::filesystem::create_directories(test_dir() + "zips");
    const double second = 1.0 / 3600;
    write_through("SRTMHGT", "/vsizip/" + test_dir() + "zips/N50E005.hgt.zip/N50E005.hgt", 1201, 5 - 1.5 * second,
                  51 + 1.5 * second, 3 * second, [](int column) { return 100.0 + column; });
    write_through("AAIGrid", "/vsizip/" + test_dir() + "zips/grid.zip/level.asc", 20, 7.0, 50.2, 0.01,
                  [](int) { return 300.0; });
    struct {
        std::vector<std::string> paths;
    } cases[] = {{{test_dir() + "zips/N50E005.hgt.zip", test_dir() + "zips/grid.zip"}}, {{test_dir() + "zips"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paths[0]);
        dem_set dem = open_or_fail(c.paths);
        dem_cursor cursor(dem);
        double h = 0;
        // 0.5 degree east of the tile's west edge: 600 cells of 3"
        EXPECT_EQ(dem_height(cursor, {50.5, -5.5}, h), dem_found);
        EXPECT_NEAR(h, 700, 1e-6);
        EXPECT_EQ(dem_height(cursor, {50.1, -7.05}, h), dem_found);
        EXPECT_NEAR(h, 300, 1e-6);
        EXPECT_NEAR(dem_spacing_degrees(dem, {50.5, -5.5}), 3 * second, 1e-12);
    }
}

TEST(TerrainDem, AcrossTheAntimeridian) {
    // Tiles 179.8-180 E and 180-179.8 W (-180 to -179.8 E), and one raster that runs
    // from 179.8 to 180.2 east, past 180: both read a path from 179.9 E to 179.9 W.
    auto east = synthetic_dem{179.8, -16.9, 0.01, 20, 20, [](int, int) { return 40.0; }};
    auto west = synthetic_dem{-180.0, -16.9, 0.01, 20, 20, [](int, int) { return 40.0; }};
    auto across = synthetic_dem{179.8, -16.9, 0.01, 40, 20, [](int, int) { return 40.0; }};
    path_end a{{-17.0, -179.9}, 50}, b{{-17.0, 179.9}, 50};
    for (const auto& paths : {std::vector<std::string>{write_dem("east.tif", east), write_dem("west.tif", west)},
                              std::vector<std::string>{write_dem("across.tif", across)}}) {
        SCOPED_TRACE(paths.size());
        terrain_link link = judge(open_or_fail(paths), a, b);
        EXPECT_FALSE(link.uncovered);
        EXPECT_NEAR(link.distance_miles, 0.2 * 60 * 1.15 * cos(17 * M_PI / 180), 0.2);
        EXPECT_NEAR(link.worst_ground_ft, 40 / metres_per_foot, 1e-3);
        EXPECT_EQ(link.void_samples, 0);
    }
}

TEST(TerrainDem, DemsThatCannotBeRead) {
    std::string text = write_file("bad/notes.tif", "this is not a raster\n");
    std::filesystem::create_directories(test_dir() + "empty");
    write_file("textonly/readme.txt", "no rasters here\n");
    synthetic_dem utm = plain();
    utm.epsg = 32631;
    struct {
        std::string path, message;
    } cases[] = {
        {text, "is not a raster GDAL can read"},
        {test_dir() + "empty", "holds no raster GDAL can read"},
        {test_dir() + "textonly", "holds no raster GDAL can read"},
        {test_dir() + "missing.tif", "no such file or directory"},
        {write_dem("utm.tif", utm), "is in a projected coordinate system"},
        // in a directory, beside a good raster: refused too, not left as a hole
        {(write_dem("mixed/a.tif", plain()), write_dem("mixed/b.tif", utm), test_dir() + "mixed"),
         "is in a projected coordinate system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        dem_set dem;
        std::string error;
        EXPECT_FALSE(open_dem({c.path}, dem, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

TEST(TerrainDem, ThreadsGiveTheAnswersOfOne) {
    synthetic_dem hills{5.0, 50.4, 0.01, 40, 40, [](int c, int r) { return 200 + 150 * sin(c * 0.7) * cos(r * 0.4); }};
    dem_set dem = open_or_fail({write_dem("hills.tif", hills)});
    std::vector<std::pair<path_end, path_end>> paths;
    for (int i = 0; i < 60; ++i)
        paths.push_back(
            {{cell_centre(hills, i % 40, (i * 7) % 40), 50}, {cell_centre(hills, (i * 13) % 40, (i * 3) % 40), 80}});
    for (loss_model model : {model_itm, model_bullington}) {
        SCOPED_TRACE(loss_model_name(model));
        terrain_settings settings;
        settings.model = model;
        std::vector<double> threaded(paths.size());
        for_each_path(dem, paths.size(), [&](size_t i, dem_cursor& cursor) {
            terrain_link link = judge_link(cursor, paths[i].first, paths[i].second, 145, settings, detail_clear_heights);
            threaded[i] = link.figures.margin_db;
        });
        dem_cursor cursor(dem);
        for (size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(threaded[i],
                      judge_link(cursor, paths[i].first, paths[i].second, 145, settings, detail_clear_heights)
                          .figures.margin_db);
    }
}

TEST(TerrainDem, TheCacheDropsTheBlockUsedLeastRecently) {
    // 1024 x 256 cells: four blocks of 256 x 256 side by side, the cache room for
    // three. Each height is asked through a cursor of its own, so that every one
    // reaches the shared cache.
    synthetic_dem d{5.0, 50.0, 0.001, 1024, 256, [](int column, int) { return 100.0 + column; }};
    dem_set dem;
    std::string error;
    ASSERT_TRUE(open_dem({write_dem("blocks.tif", d)}, dem, error, 3 * 256 * 256)) << error;
    auto ask = [&](int block) {
        dem_cursor cursor(dem);
        double h;
        EXPECT_EQ(dem_height(cursor, cell_centre(d, block * 256 + 128, 128), h), dem_found);
        EXPECT_NEAR(h, 100.0 + block * 256 + 128, 1e-3);
    };
    struct {
        int block;
        size_t reads;  // blocks read from the raster so far
    } steps[] = {
        {0, 1}, {1, 2}, {2, 3},  // the cache full
        {0, 3},                  // kept, and now the most recently used
        {3, 4},                  // drops block 1, the least recently used, not block 0
        {0, 4}, {2, 4}, {3, 4},  // all kept
        {1, 5},                  // read again, dropping block 0
        {0, 6},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.block);
        ask(s.block);
        EXPECT_EQ(dem_blocks_read(dem), s.reads);
        EXPECT_LE(dem_cells_held(dem), size_t{3} * 256 * 256);
    }
}

TEST(TerrainDem, HeightsReadAheadAreTheHeightsAskedOneByOne) {
    // A mosaic in one square degree: a raster of two blocks each way with a void patch
    // and a lone void cell, a tile beside it (the seam between them), and a small raster
    // over part of the first; the small one first or last in the set. Runs of positions
    // across all of it and beyond it, read ahead through one cursor, give each position
    // what a cursor of its own gives it alone.
    synthetic_dem big{5.0, 50.0, 0.001, 301, 263, [](int column, int row) {
        bool hole = (column > 40 && column < 48 && row > 100 && row < 110) || (column == 200 && row == 30);
        return hole ? -32768.0 : 200 + 50 * std::sin(column / 7.0) + row * 0.75;
    }};
    synthetic_dem beside{5.301, 50.0, 0.001, 100, 263, [](int column, int row) { return 260.0 + column - row; }};
    synthetic_dem over{5.1, 49.95, 0.002, 30, 40, [](int, int) { return 900.0; }};
    std::vector<std::string> paths = {write_dem("ahead/big.tif", big), write_dem("ahead/beside.tif", beside),
                                      write_dem("ahead/over.tif", over)};
    for (bool over_first : {true, false}) {
        SCOPED_TRACE(over_first);
        dem_set dem = open_or_fail(over_first ? std::vector<std::string>{paths[2], paths[0], paths[1]} : paths);
        dem_cursor walker(dem);
        const struct {
            lat_lon from, to;
            bool outside, voids;  // what the run must meet
        } runs[] = {
            {{49.74, -4.99}, {49.999, -5.45}, true, false},   // across the three, past the east edge
            {{49.93, -5.03}, {49.86, -5.06}, false, true},    // over the void patch
            {{49.97, -5.195}, {49.97, -5.205}, false, true},  // along a row, past the lone void
            {{49.96, -5.09}, {49.86, -5.17}, false, false},   // into the small raster and out of it
        };
        for (const auto& run : runs) {
            std::vector<lat_lon> at = great_circle_points(run.from, run.to, 997);
            std::vector<double> heights(at.size());
            std::vector<dem_answer> answers(at.size());
            dem_heights(walker, at, heights.data(), answers.data());
            int differ = 0, voids = 0, outside = 0;
            for (size_t i = 0; i < at.size(); ++i) {
                dem_cursor alone(dem);
                double h = 0;
                dem_answer answer = dem_height(alone, at[i], h);
                bool ground = answer == dem_found || answer == dem_void_filled;
                if (answers[i] != answer || (ground && heights[i] != h)) ++differ;
                voids += answer == dem_void_filled;
                outside += answer == dem_uncovered;
            }
            EXPECT_EQ(differ, 0);
            EXPECT_EQ(outside > 0, run.outside);
            EXPECT_EQ(voids > 0, run.voids);
        }
    }
}

TEST(TerrainDem, HeightsReadAheadOverMoreBlocksThanACursorHolds) {
    // Ten blocks in a row, the cache room for two: one run of 32 positions across them
    // all puts blocks out of the cursor (and of the cache) before their heights are read.
    synthetic_dem row{5.0, 50.0, 0.001, 2560, 256, [](int column, int) { return 100.0 + column; }};
    dem_set dem;
    std::string error;
    ASSERT_TRUE(open_dem({write_dem("ahead/row.tif", row)}, dem, error, 2 * 256 * 256)) << error;
    std::vector<lat_lon> at;
    for (int i = 0; i < 32; ++i) at.push_back(cell_centre(row, 5.25 + i * 82.3, 128.5));
    std::vector<double> heights(at.size());
    std::vector<dem_answer> answers(at.size());
    dem_cursor walker(dem);
    dem_heights(walker, at, heights.data(), answers.data());
    for (size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[i], dem_found);
        EXPECT_NEAR(heights[i], 100 + 5.25 + static_cast<double>(i) * 82.3, 1e-3);
    }
    EXPECT_EQ(dem_blocks_read(dem), 10u);
}

TEST(TerrainDem, EveryCellReadsAsWrittenAcrossBlocksAndTheirTiles) {
    // 301 x 263 cells: two blocks each way, the last ones of odd sizes that fill
    // neither their tiles of 4 nor their squares of 32; every cell its own height,
    // asked at its centre (where the bilinear weights fall on it alone).
    synthetic_dem d{5.0, 50.0, 0.001, 301, 263, [](int column, int row) { return row * 1000.0 / 263 + column; }};
    dem_set dem = open_or_fail({write_dem("cells.tif", d)});
    dem_cursor cursor(dem);
    int wrong = 0;
    for (int row = 0; row < d.rows; ++row)
        for (int column = 0; column < d.columns; ++column) {
            double h;
            dem_answer answer = dem_height(cursor, cell_centre(d, column, row), h);
            if (answer != dem_found || std::fabs(h - static_cast<float>(d.height(column, row))) > 1e-3) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}
