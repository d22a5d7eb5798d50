// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check reading DEMs as they come: rasters whose geotransform is no extent
// on the Earth refused by name, rasters with their rows or columns either way, and
// tiles that meet, each answering as the one north-up file does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "dem_fixture.h"
#include "fixture.h"
#include "json_answer.h"

namespace {

using json = nlohmann::json;

// The ridge of the terrain tests: 500 m over a plain at 200 m along 6.1225 E, from
// 5.85 to 6.35 E and 49.7 to 50 N in cells of 0.005 degree, with a bump in the north
// so that no two rows are alike.
synthetic_dem ridge() {
    return {5.85, 50.0, 0.005, 100, 60, [](int column, int row) {
                double lon = 5.85 + (column + 0.5) * 0.005, lat = 50.0 - (row + 0.5) * 0.005;
                return 200 + 500 * std::exp(-std::pow((lon - 6.1225) / 0.01, 2)) +
                       150 * std::exp(-std::pow((lat - 49.93) / 0.02, 2) - std::pow((lon - 6.0) / 0.03, 2));
            }};
}

const char* const ridge_list =
    "145.01 W1-BBS West [JN39au]~N1,N2~\n"
    "145.05 W2-BBS Plain [JN29xt]~N1~\n"
    "145.01 E1-BBS East [JN39cu]~N2~\n"
    "145.02 E2-node Far [JN39ds]\n";

// The same cells written with the rows from south to north (a positive row step)
// and/or the columns from east to west (a negative column step).
void write_turned(const std::string& name, const synthetic_dem& d, bool rows_north, bool columns_west) {
    std::string path = write_file(name, "");
    GDALDatasetH set = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), d.columns, d.rows, 1, GDT_Float32, nullptr);
    ASSERT_NE(set, nullptr);
    double south = d.north - d.rows * d.cell, east = d.west + d.columns * d.cell;
    double transform[6] = {columns_west ? east : d.west, columns_west ? -d.cell : d.cell, 0,
                           rows_north ? south : d.north, 0, rows_north ? d.cell : -d.cell};
    GDALSetGeoTransform(set, transform);
    GDALSetProjection(set, "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
                           "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]");
    std::vector<float> cells(static_cast<size_t>(d.columns) * d.rows);
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < d.columns; ++c)
            cells[static_cast<size_t>(r) * d.columns + c] = static_cast<float>(
                d.height(columns_west ? d.columns - 1 - c : c, rows_north ? d.rows - 1 - r : r));
    EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(set, 1), GF_Write, 0, 0, d.columns, d.rows, cells.data(), d.columns,
                           d.rows, GDT_Float32, 0, 0),
              CE_None);
    GDALClose(set);
}

// A VRT of the ridge's cells under another geotransform and size.
void write_vrt(const std::string& name, const std::string& transform, long width = 100, long height = 60) {
    write_file(name, "<VRTDataset rasterXSize=\"" + std::to_string(width) + "\" rasterYSize=\"" +
                         std::to_string(height) +
                         "\">\n <SRS>EPSG:4326</SRS>\n <GeoTransform>" + transform +
                         "</GeoTransform>\n <VRTRasterBand dataType=\"Float32\" band=\"1\">\n  <SimpleSource>\n"
                         "   <SourceFilename relativeToVRT=\"1\">ridge.tif</SourceFilename>\n"
                         "   <SourceBand>1</SourceBand>\n  </SimpleSource>\n </VRTRasterBand>\n</VRTDataset>\n");
}

// Every answer over the terrain, as JSON (the coverage at a coarse --k so that it is
// quick), each with its status.
std::vector<std::string> terrain_answers(const std::string& dir, const std::string& dem) {
    std::vector<std::string> answers;
    for (const std::string& command :
         {std::string("links"), std::string("profile W1-BBS E1-BBS"), std::string("profile W2-BBS E2-node"),
          std::string("relay W1-BBS E1-BBS --count 5 --height 100"), std::string("coverage W1-BBS --radius 6"),
          std::string("coverage E1-BBS --radius 4")}) {
        run_result r = check(dir, "--list ridge.pln --format json " + command + " --dem " + dem);
        answers.push_back(command + " → " + std::to_string(r.status) + "\n" + r.out + r.err);
    }
    return answers;
}

}  // namespace

TEST(DemReading, ImpossibleGeotransformsAreRefusedByName) {
    std::string dir = "impossible";
    write_file(dir + "/ridge.pln", ridge_list);
    write_dem(dir + "/dem/ridge.tif", ridge());
    struct {
        const char* name;
        std::string transform;
        long width, height;
        const char* fault;
    } cases[] = {
        {"nan.vrt", "nan, 0.005, 0, 50, 0, -0.005", 100, 60, "is not all numbers (nan, 0.005, 0, 50, 0, -0.005)"},
        {"inf.vrt", "5.85, inf, 0, 50, 0, -0.005", 100, 60, "is not all numbers"},
        {"huge.vrt", "5.85, 1e300, 0, 50, 0, -1e300", 100, 60, "reaches beyond the Earth"},
        {"far.vrt", "5.85, 0.005, 0, 1e9, 0, -0.005", 100, 60, "reaches beyond the Earth"},
        {"flat.vrt", "5.85, 0, 0, 50, 0, -0.005", 100, 60, "has cells of no size"},
        {"sheared.vrt", "5.85, 0.005, 0.001, 50, 0, -0.005", 100, 60, "is rotated or sheared"},
        {"round.vrt", "-180, 0.005, 0, 50, 0, -0.005", 100000, 60, "reaches beyond the Earth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_vrt(dir + "/dem/" + c.name, c.transform, c.width, c.height);
        for (const char* command : {"links", "profile W1-BBS E1-BBS", "relay W1-BBS E1-BBS", "coverage W1-BBS"}) {
            SCOPED_TRACE(command);
            run_result r = check(dir, std::string("--list ridge.pln ") + command + " --dem dem/" + c.name);
            expect_mistake(r, c.fault);
            EXPECT_NE(r.err.find("the DEM dem/" + std::string(c.name) + " "), std::string::npos) << r.err;
        }
    }
    // Cells of 1e-9 degree, 2^31 of them a side (two degrees): the paths are sampled at
    // 1", not at the raster's spacing, and the answer comes in the time of any other.
    write_vrt(dir + "/dem/fine.vrt", "5.5, 1e-9, 0, 50.5, 0, -1e-9", 2000000000, 2000000000);
    run_result fine = check(dir, "--list ridge.pln --format json profile W1-BBS E1-BBS --dem dem/fine.vrt");
    EXPECT_NE(fine.status, 2) << fine.err;
    json p = json::parse(fine.out, nullptr, false);
    ASSERT_FALSE(p.is_discarded()) << fine.out << fine.err;
    // 11.1 miles at 1" (98.6 ft of longitude, 101.3 ft of latitude here) at most.
    EXPECT_LE(p["terrain"]["samples"].get<int>(), 11.2 * 5280 / 60);
}

TEST(DemReading, AFileThatCannotBeReadIsSaidSo) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    std::string dir = "unreadable";
    write_file(dir + "/ridge.pln", ridge_list);
    std::string path = write_dem(dir + "/dem/ridge.tif", ridge());
    chmod(path.c_str(), 0);
    run_result r = check(dir, "--list ridge.pln links --dem dem/ridge.tif");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot read the DEM dem/ridge.tif: Permission denied"), std::string::npos) << r.err;
}

TEST(DemReading, RowsAndColumnsEitherWayGiveTheSameAnswers) {
    synthetic_dem d = ridge();
    std::string dir = "turned";
    write_file(dir + "/ridge.pln", ridge_list);
    write_dem(dir + "/north-up.tif", d);
    std::vector<std::string> north_up = terrain_answers(dir, "north-up.tif");
    for (auto [rows_north, columns_west] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        SCOPED_TRACE(std::string(rows_north ? "rows north" : "rows south") + (columns_west ? ", columns west" : ""));
        write_turned(dir + "/turned.tif", d, rows_north, columns_west);
        std::vector<std::string> turned = terrain_answers(dir, "turned.tif");
        ASSERT_EQ(turned.size(), north_up.size());
        for (size_t i = 0; i < turned.size(); ++i) EXPECT_EQ(turned[i], north_up[i]);
    }
}

TEST(DemReading, TilesThatMeetAnswerAsTheOneFile) {
    std::string dir = "tiles";
    write_file(dir + "/ridge.pln", ridge_list);
    write_dem(dir + "/ridge.tif", ridge());
    // Cut in four: the seam between the columns next to the crest (column 54, 6.1225 E),
    // the other through W1's row.
    std::filesystem::create_directories(test_dir() + dir + "/tiles");
    const char* windows[4] = {"0 0 55 29", "55 0 45 29", "0 29 55 31", "55 29 45 31"};
    for (int i = 0; i < 4; ++i) {
        run_result cut = run_in(dir, std::string("gdal_translate -q -srcwin ") + windows[i] + " ridge.tif tiles/t" +
                                         std::to_string(i) + ".tif");
        ASSERT_EQ(cut.status, 0) << cut.err;
    }
    std::vector<std::string> one = terrain_answers(dir, "ridge.tif"), four = terrain_answers(dir, "tiles/");
    ASSERT_EQ(one.size(), four.size());
    for (size_t i = 0; i < one.size(); ++i) EXPECT_EQ(four[i], one[i]);
}

TEST(DemReading, APathLeavingTheDemNamesItsFirstUncoveredSample) {
    std::string dir = "leaving";
    write_file(dir + "/ridge.pln", ridge_list);
    write_dem(dir + "/ridge.tif", ridge());
    // Two tiles with a gap between 6.1 and 6.15 E.
    std::filesystem::create_directories(test_dir() + dir + "/gap");
    for (const char* window : {"0 0 50 60 ridge.tif gap/west.tif", "60 0 40 60 ridge.tif gap/east.tif"})
        ASSERT_EQ(run_in(dir, std::string("gdal_translate -q -srcwin ") + window).status, 0);
    run_result r = check(dir, "--list ridge.pln --format json links --dem gap/");
    json links = json::parse(r.out, nullptr, false);
    ASSERT_FALSE(links.is_discarded()) << r.out << r.err;
    // N2, from W1 (6.0417 E) to E1 (6.2083 E) along 49.8542 N, crosses the gap.
    const json& t = links["links"][1]["terrain"];
    ASSERT_EQ(links["links"][1]["name"], "N2");
    EXPECT_EQ(t["verdict"], "no_terrain");
    ASSERT_TRUE(t["uncovered"].is_object()) << r.out;
    double lon = -t["uncovered"]["lon"].get<double>();
    double step = (6.2083 - 6.0417) / (t["samples"].get<int>() - 1);
    // The first sample past the edge, not the one after it.
    EXPECT_GT(lon, 6.1);
    EXPECT_LE(lon, 6.1 + step + 1e-4) << r.out;
    run_result profile = check(dir, "--list ridge.pln profile W1-BBS E1-BBS --dem gap/");
    EXPECT_EQ(profile.status, 2);
    char said[80];
    snprintf(said, sizeof said, "the DEM does not cover 49.8542,%.4f", -lon);
    EXPECT_NE(profile.err.find(said), std::string::npos) << profile.err;
}

TEST(DemReading, VoidsAreCountedAsTheCellsUnderThePath) {
    std::string dir = "voids";
    write_file(dir + "/ridge.pln", ridge_list);
    // A DEM of 30" cells; W1 to E1 runs along 49.8542 N, on the centres of row 17,
    // over 24 columns.
    auto with_voids = [](int first_column, int last_column) {
        synthetic_dem d{5.85, 50.0, 1.0 / 120, 60, 36, nullptr};
        d.height = [=](int column, int row) {
            bool hole = column >= first_column && column <= last_column && (row == 17 || row == 18);
            return hole ? -32768.0 : 200 + 3.0 * column;
        };
        return d;
    };
    write_dem(dir + "/one.tif", with_voids(30, 30));
    write_dem(dir + "/many.tif", with_voids(27, 32));
    // One void cell touches a tenth of the samples but is 1 of 48 cells: judged.
    run_result one = check(dir, "--list ridge.pln --format json profile W1-BBS E1-BBS --dem one.tif");
    EXPECT_NE(one.status, 2) << one.err;
    json p = json::parse(one.out, nullptr, false);
    ASSERT_FALSE(p.is_discarded()) << one.err;
    EXPECT_NE(p["terrain"]["verdict"], "no_terrain");
    EXPECT_GT(p["terrain"]["void_samples"].get<double>(), 0.05 * p["terrain"]["samples"].get<double>());

    // Six void cells of 48: no_terrain, the figures and the picture all the same.
    run_result many = check(dir, "--list ridge.pln --format json profile W1-BBS E1-BBS --dem many.tif --png p.png");
    EXPECT_EQ(many.status, 1) << many.err;
    EXPECT_NE(many.err.find("has no terrain: 6 of the 48 DEM cells"), std::string::npos) << many.err;
    EXPECT_NE(many.err.find("DEM cells under it are voids, more than 5 %"), std::string::npos) << many.err;
    json v = json::parse(many.out, nullptr, false);
    ASSERT_FALSE(v.is_discarded()) << many.err;
    EXPECT_EQ(v["terrain"]["verdict"], "no_terrain");
    EXPECT_TRUE(v["terrain"]["path_loss_db"].is_number()) << many.out;
    EXPECT_TRUE(v["terrain"]["uncovered"].is_null());
    EXPECT_EQ(slurp(test_dir() + dir + "/p.png").substr(1, 3), "PNG");
    run_result text = check(dir, "--list ridge.pln profile W1-BBS E1-BBS --dem many.tif");
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("no_terrain: margin"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("clearance marginal: ratio"), std::string::npos) << text.out;
    // The links: the same verdict, with the same figures.
    json links = parse(check(dir, "--list ridge.pln --format json links --dem many.tif"));
    EXPECT_EQ(links["links"][1]["terrain"]["path_loss_db"], v["terrain"]["path_loss_db"]);

    // --max-voids sets the share.
    json allowed =
        parse(check(dir, "--list ridge.pln --format json profile W1-BBS E1-BBS --dem many.tif --max-voids 40"));
    EXPECT_NE(allowed["terrain"]["verdict"], "no_terrain");
    EXPECT_EQ(allowed["terrain"]["path_loss_db"], v["terrain"]["path_loss_db"]);
    run_result none = check(dir, "--list ridge.pln profile W1-BBS E1-BBS --dem one.tif --max-voids 0");
    EXPECT_EQ(none.status, 1) << none.err;
    run_result bad = check(dir, "--list ridge.pln profile W1-BBS E1-BBS --dem one.tif --max-voids 101");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--max-voids"), std::string::npos) << bad.err;
}

TEST(DemReading, ASiteWithoutGroundIsToldWhy) {
    std::string dir = "no-ground";
    write_file(dir + "/ridge.pln", ridge_list);
    synthetic_dem d = ridge();
    d.height = [](int, int) { return -32768.0; };
    write_dem(dir + "/voids.tif", d);
    write_dem(dir + "/ridge.tif", ridge());
    // A VRT whose cells come from a file that is gone: it opens, its cells cannot be read.
    write_dem(dir + "/gone.tif", ridge());
    write_file(dir + "/broken.vrt", "<VRTDataset rasterXSize=\"100\" rasterYSize=\"60\">\n <SRS>EPSG:4326</SRS>\n"
                                    " <GeoTransform>5.85, 0.005, 0, 50, 0, -0.005</GeoTransform>\n"
                                    " <VRTRasterBand dataType=\"Float32\" band=\"1\">\n  <SimpleSource>\n"
                                    "   <SourceFilename relativeToVRT=\"1\">gone.tif</SourceFilename>\n"
                                    "   <SourceBand>1</SourceBand>\n  </SimpleSource>\n </VRTRasterBand>\n"
                                    "</VRTDataset>\n");
    std::filesystem::remove(test_dir() + dir + "/gone.tif");
    struct {
        std::string arguments, message;
    } cases[] = {
        {"profile W1-BBS E1-BBS --dem voids.tif", "the site W1-BBS (49.8542,-6.0417) lies on voids of the DEM voids.tif"},
        {"coverage W1-BBS --dem voids.tif", "the site W1-BBS (49.8542,-6.0417) lies on voids of the DEM voids.tif"},
        {"relay W1-BBS E1-BBS --dem voids.tif", "lies on voids of the DEM voids.tif"},
        {"channel 49.85N,6.0E --dem voids.tif", "lies on voids of the DEM voids.tif"},
        {"profile W1-BBS E1-BBS --dem broken.vrt", "the site W1-BBS (49.8542,-6.0417) lies where the DEM broken.vrt "
                                                   "cannot be read"},
        {"profile W1-BBS 40.0N,6.0E --dem ridge.tif", "the site 40.0N,6.0E (40.0000,-6.0000) lies outside every DEM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        expect_mistake(check(dir, "--list ridge.pln " + c.arguments), c.message);
    }
}

TEST(DemReading, UnderATightMemoryLimitTheWorkGoesOnWithFewerThreads) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
    std::string dir = "tight";
    write_file(dir + "/ridge.pln", ridge_list);
    write_dem(dir + "/ridge.tif", ridge());
    // 200 MB of address space: room for the program and GDAL, not for a thread's stack
    // of 8 MB on every core.
    for (const char* command : {"links", "clashes", "lint", "relay W1-BBS E1-BBS", "coverage W1-BBS --radius 4",
                                "channel JN39au", "profile W1-BBS E1-BBS"}) {
        SCOPED_TRACE(command);
        std::string line = std::string("'" CHECK "' --list ridge.pln --format json ") + command + " --dem ridge.tif";
        run_result free = run_in(dir, line);
        run_result tight = run_in(dir, "ulimit -v 200000 && " + line);
        EXPECT_EQ(tight.status, free.status) << tight.err;
        EXPECT_EQ(tight.out, free.out);
        EXPECT_EQ(tight.err, free.err);
    }
    // An answer that needs more than there is says so, and that it is the answer.
    run_result large = run_in(dir, "ulimit -v 250000 && '" CHECK "' --list ridge.pln coverage W1-BBS --radius 1000 "
                                   "--dem ridge.tif");
    EXPECT_EQ(large.status, 2);
    EXPECT_NE(large.err.find("out of memory: coverage over the DEM needs more memory than there is\n"),
              std::string::npos)
        << large.err;
}
