// SPDX-License-Identifier: GPL-3.0-or-later
// The profile's picture drawn in the planner's own process, as a library caller draws
// it: on a picture of its own size, the screen left alone, text cut off at the edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>

#include "draw/target.h"
#include "fixture.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "screens/profile_picture.h"

namespace {

// A ridge halfway along a 12 km path at 145.05 MHz, its figures judged by the model.
struct ridge_path {
    path_profile profile;
    terrain_link link;
};

ridge_path ridge_path_of() {
    ridge_path r;
    path_profile& p = r.profile;
    for (int i = 0; i <= 100; ++i) {
        p.distance_m.push_back(120.0 * i);
        p.ground_m.push_back(200 + 500 * std::exp(-std::pow((i - 50) / 8.0, 2)));
    }
    p.antenna_a_m = p.antenna_b_m = 15;
    p.frequency_mhz = 145.05;
    r.link.figures = judge_profile(p, terrain_settings{}, detail_clearance);
    r.link.distance_miles = p.distance_m.back() / metres_per_mile;
    size_t w = r.link.figures.clearance.worst;
    r.link.worst_miles = p.distance_m[w] / metres_per_mile;
    r.link.worst_ground_ft = p.ground_m[w] / metres_per_foot;
    r.link.worst_clearance_ft = r.link.figures.clearance.clearance_m / metres_per_foot;
    return r;
}

uint32_t big_endian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = at; i < at + 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[i]);
    return v;
}

// The bytes written into the cells of a row from col on, up to the first cell never
// written.
std::string row_text(const draw_target& t, int row, int col) {
    std::string text;
    for (const uint8_t* cell = t.cell_bytes + row * t.cols; col < t.cols && cell[col]; ++col)
        text += static_cast<char>(cell[col]);
    return text;
}

}  // namespace

TEST(TerrainPicture, TheProfileIsWrittenWithoutTheScreen) {
    // No display opened and the program not started; the screen, blank, stays blank,
    // as the picture is drawn apart from it.
    blank_screen();
    ridge_path r = ridge_path_of();
    std::string path = test_dir() + "profile.png", error;
    ASSERT_TRUE(draw_profile("W1-BBS", "E1-BBS", r.profile, r.link, path, error)) << error;
    std::string png = slurp(path);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(big_endian(png, 16), static_cast<uint32_t>(profile_width));
    EXPECT_EQ(big_endian(png, 20), static_cast<uint32_t>(profile_height));
    const uint8_t* pixel = &screen.pixels[0][0];
    EXPECT_EQ(std::count(pixel, pixel + sizeof screen.pixels, 0), static_cast<long>(sizeof screen.pixels));
    const uint8_t* cell = &screen.cell_char[0][0];
    EXPECT_EQ(std::count(cell, cell + sizeof screen.cell_char, 0), static_cast<long>(sizeof screen.cell_char));

    // A directory that is not there: the system's reason, and no file.
    std::string missing = test_dir() + "none/profile.png";
    EXPECT_FALSE(draw_profile("W1-BBS", "E1-BBS", r.profile, r.link, missing, error));
    EXPECT_EQ(error, "cannot write the picture " + missing + ": " + file_error_text(ENOENT));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(TerrainPicture, ATitleWiderThanThePictureIsCutOffNotWrapped) {
    draw_font font;
    char reason[200];
    ASSERT_TRUE(load_font(font, reason, sizeof reason)) << reason;
    draw_canvas picture(profile_width, profile_height, font);
    ridge_path r = ridge_path_of();
    std::string a(70, 'A'), b(70, 'B');
    draw_profile_picture(picture, a, b, r.profile, r.link);
    // The title runs to the last column; its rest is not in the line below, which holds
    // the frequency line alone, from the second column.
    EXPECT_EQ(row_text(picture, 0, 1), a + " to " + std::string(119 - 74, 'B'));
    EXPECT_EQ(picture.cell_bytes[picture.cols], 0) << "the title ran on into the next row";
    EXPECT_EQ(row_text(picture, 1, 1).substr(0, 12), "145.050 MHz,");
    int end = 1 + static_cast<int>(row_text(picture, 1, 1).size());
    for (int col = end; col < picture.cols; ++col) EXPECT_EQ(picture.cell_bytes[picture.cols + col], 0) << col;
}
