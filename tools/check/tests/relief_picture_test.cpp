// SPDX-License-Identifier: GPL-3.0-or-later
// The planner's pictures over the relief, read back from their PNGs: a ridge's lit
// and shaded flanks, a coverage picture without a map, and no home circle on one.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dem_fixture.h"
#include "json_answer.h"
#include "run_check.h"

namespace {

// A ridge 200 m high running north and south along 9.99 W, its flanks some 400 m
// wide, over level ground at 0 m: a DEM of 3" cells from 10.05 to 9.95 W, 0 to 0.1 N.
void write_ridge(const std::string& dir) {
    const double cell = 3.0 / 3600;
    write_dem(dir + "/ground.tif", {-10.05, 0.1, cell, 120, 120, [=](int column, int) {
                                        double east = -10.05 + (column + 0.5) * cell;
                                        return 200 * std::exp(-std::pow((east + 9.99) / 0.005, 2));
                                    }});
    // a server on the plain 2.2 km west of the crest
    write_file(dir + "/test.lst", "145.05 SITE-BBS Place <0003.00/01000.60>{0/100}\n");
}

// A map of the area (one line of colour 11) and plan.ini naming it, home at the
// server with an antenna whose circle (1.4 miles) is in sight.
void write_map(const std::string& dir) {
    write_file(dir + "/test.map", "0.2\n10.2\n2000\n0.05\n10.0\n20\n0\ntest\n0,0\n11 ,\n100,100\n600,100\n0,-1\nplaces\n");
    write_file(dir + "/plan.ini", "0.05 10.01 {0/1} test.map\ndem=ground.tif\n");
}

struct picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

picture read_png(const std::string& path) {
    picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return p;
    p.width = static_cast<int>(image.width), p.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        p.rgb.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
    return p;
}

bool grey(uint32_t c) { return (c >> 16) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 8) & 0xFF); }

// The picture a run over the ridge (with its map and plan.ini when with_map) writes
// to file; empty when the run fails.
picture drawn(const std::string& dir, bool with_map, const std::string& arguments, const std::string& file) {
    write_ridge(dir);
    if (with_map) write_map(dir);
    run_result r = check(dir, arguments + " --png " + file);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? read_png(test_dir() + dir + "/" + file) : picture{};
}

double mean_grey(const picture& p, int x0, int x1, int y) {
    double sum = 0;
    for (int x = x0; x <= x1; ++x) sum += p.at(x, y) & 0xFF;
    return sum / (x1 - x0 + 1);
}

}  // namespace

TEST(ReliefPicture, ARidgeIsLitOnItsWestFlankAndShadedOnItsEast) {
    // The links' picture centred on the crest, 6.9 m a pixel: the light from the
    // north-west falls on the west flank and not on the east one; the plain beyond
    // is level ground's middle grey.
    picture p = drawn("relief-ridge", true, "links --centre 0.03,9.99 --zoom 8", "ridge.png");
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 480);
    // Lit from the north-west, a west flank is brighter by less than an east one is
    // darker: at its steepest (5 times exaggerated) 0.81 of the light against 0.71 on
    // the level, the east flank's 0.10.
    int y = 400;  // below the servers and names, above the scale bar
    double plain = mean_grey(p, 20, 80, y), west = mean_grey(p, 319 - 140, 319 - 20, y),
           east = mean_grey(p, 319 + 20, 319 + 100, y);
    EXPECT_TRUE(grey(p.at(60, y))) << std::hex << p.at(60, y);
    EXPECT_GT(plain, 100);
    EXPECT_GT(west, plain + 12) << plain;
    EXPECT_LT(east, plain - 50) << plain;
}

TEST(ReliefPicture, ACoveragePictureNeedsNoMap) {
    // No plan.ini: the relief, the site ringed at the middle and the scale bar; below
    // the legend, no map line (colour 11) and no home (12).
    picture p = drawn("relief-bare", false, "--list test.lst coverage SITE-BBS --dem ground.tif --radius 1", "bare.png");
    ASSERT_EQ(p.rgb.size(), 640u * 480u);
    int greys = 0, map_line = 0, home = 0;
    for (int y = 8 * 16; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint32_t c = p.at(x, y);
            greys += grey(c) && c != 0 && c != 0xFFFFFF && c != 0xAAAAAA && c != 0x555555;
            map_line += c == 0x55FFFF;
            home += c == 0xFF5555;
        }
    EXPECT_GT(greys, 10000);
    EXPECT_EQ(map_line, 0);
    EXPECT_EQ(home, 0);
    // the scale bar along the bottom, 200 pixels of white from x = 16
    for (int x = 16; x <= 216; ++x) EXPECT_EQ(p.at(x, 456), 0xFFFFFFu) << x;
    // the site's ring, 5 pixels round the middle
    EXPECT_EQ(p.at(319 + 5, 239), 0xFFFFFFu);
    EXPECT_EQ(p.at(319 - 5, 239), 0xFFFFFFu);
}

TEST(ReliefPicture, ACoveragePictureDrawsNoHomeCircle) {
    // The coverage of home (the centre of its subsquare, 0.0625 N 10.0417 W), home's
    // circle of 1.4 miles inside the picture of a 2-mile radius: only the home marker
    // (two rings of 5 pixels) is drawn in its colour (12), beside the legend's.
    picture p = drawn("relief-home", true, "coverage 0.0625,10.0417 --radius 2", "home.png");
    ASSERT_EQ(p.rgb.size(), 640u * 480u);
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 16; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (p.at(x, y) == 0xFF5555 && !(x < 41 * 8 && y < 13 * 16))  // the legend's box aside
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(right, 0) << "no home marker";
    EXPECT_LE(right - left, 10);
    EXPECT_LE(bottom - top, 10);
    EXPECT_NEAR((left + right) / 2, 319, 2);
    EXPECT_NEAR((top + bottom) / 2, 239, 2);
}

TEST(ReliefPicture, EachLinkInTheColourOfItsVerdict) {
    // One named link a run, its middle at the picture's centre, where its line passes:
    // by the radio horizons in reach (light green) and out of reach (light red); over
    // the ridge's DEM in the colour of the verdict the answer gives: with a receiver of
    // -90 dBm the path on the plain works and the one across the crest fails. Home
    // (its subsquare's centre) lies apart from them.
    struct {
        const char* name;
        const char* b;  // the far end's location
        bool dem;
        const char* verdict;  // by the horizons; over the DEM, the answer's
    } cases[] = {
        {"near", "<0003.00/01000.00>", false, "in_reach"},
        {"far", "<0403.00/01000.60>", false, "out_of_reach"},
        {"plain", "<0004.50/01001.80>", true, nullptr},
        {"crest", "<0003.00/00958.20>", true, nullptr},
    };
    const std::map<std::string, uint32_t> colours = {{"in_reach", 0x55FF55}, {"out_of_reach", 0xFF5555},
                                                     {"works", 0x55FF55},   {"weak", 0xFFFF55},
                                                     {"fails", 0xFF5555},   {"no_terrain", 0x5555FF}};
    std::set<std::string> verdicts;
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = std::string("relief-link-") + c.name;
        write_ridge(dir);
        write_map(dir);
        write_file(dir + "/plan.ini", "0.07 10.03 {0/1} test.map\n");
        write_file(dir + "/test.lst", std::string("145.05 A-BBS Place <0003.00/01000.60>{0/30}~L1~\n") +
                                          "145.05 B-BBS Place " + c.b + "{0/30}~L1~\n");
        run_result r = check(dir, std::string("--format json ") + (c.dem ? "--dem ground.tif --sensitivity -90 " : "") +
                                      "links --png links.png");
        ASSERT_LE(r.status, 1) << r.err;
        std::string verdict = c.verdict ? c.verdict : "";
        if (c.dem) {
            nlohmann::json answer = parse(r);
            ASSERT_EQ(answer["links"].size(), 1u) << r.out;
            verdict = answer["links"][0]["status"].get<std::string>();
        }
        verdicts.insert(verdict);
        ASSERT_TRUE(colours.count(verdict)) << verdict;
        picture p = read_png(test_dir() + dir + "/links.png");
        ASSERT_EQ(p.rgb.size(), 640u * 480u);
        int seen = 0;
        for (int y = 236; y <= 242; ++y)
            for (int x = 316; x <= 322; ++x) seen += p.at(x, y) == colours.at(verdict);
        EXPECT_GT(seen, 0) << verdict;
    }
    EXPECT_EQ(verdicts, (std::set<std::string>{"in_reach", "out_of_reach", "works", "fails"}));
}
