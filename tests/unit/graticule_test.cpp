// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "map/graticule.h"
#include "platform/screen.h"
#include "core/state.h"
#include "platform/graphics.h"
#include "test_support.h"

namespace {

// 200 pixels a degree from 45 N 74 W, the view at the start-up pan: the screen centre
// lies at 74 - 639/200 W, 3.3 minutes west of a subsquare boundary.
class graticule_test : public viewer_test {
protected:
    void SetUp() override {
        viewer_test::SetUp();
        use_example_map_header();
        state.view_centre_lon = static_cast<float>(74 - 639 / 200.0);
        state.view_centre_lat = static_cast<float>(45 - 479 / 200.0);
    }

    // Screen columns of the vertical lines, read along a row no horizontal line crosses.
    static std::vector<int> vertical_lines(int row_y) {
        std::vector<int> xs;
        for (int x = 0; x < 640; ++x)
            if (pixel(x, row_y) != 0) xs.push_back(x - 319);
        return xs;
    }

    static int free_row() {
        for (int y = 0; y < 480; ++y)
            if (pixel(0, y) == 0) return y;
        return -1;
    }
};

TEST_F(graticule_test, lines_stand_every_5_minutes_from_the_boundary_nearest_the_centre) {
    draw_graticule();
    std::vector<int> xs = vertical_lines(free_row());
    // eastward from x0 = 11, 50/3 pixels apart with each position truncated on its own
    std::vector<int> east = {11, 27, 44, 61, 77, 94, 111, 127, 144, 161, 177, 194, 211, 227, 244, 261, 277, 294, 311};
    for (int x : east) EXPECT_NE(std::find(xs.begin(), xs.end(), x), xs.end()) << x;
    EXPECT_EQ(xs.front(), -305) << "westward to the last line not beyond -319";
    EXPECT_EQ(xs.back(), 311);
    EXPECT_EQ(xs.size(), 38u);
}

TEST_F(graticule_test, boundaries_of_four_character_squares_are_light_blue) {
    draw_graticule();
    int y = free_row();
    EXPECT_EQ(pixel(319 - 239, y), 9) << "the line at longitude 72";
    EXPECT_EQ(pixel(319 + 11, y), 1);
    EXPECT_EQ(pixel(319 - 222, y), 1);
    // latitude 43 lies at view y = (45 - 43) * 200 - 479 = -79
    EXPECT_EQ(pixel(0, 239 - 79), 9);
    EXPECT_EQ(count_pixels(9, 0, 239 - 79, 639, 239 - 79), 640);
}

TEST_F(graticule_test, east_of_greenwich_only_the_boundaries_are_light_blue) {
    // 240 pixels a degree, lines every 20 pixels from the centre at 4.5 E: 4 E, the one
    // boundary on the screen, lies at view x = -120.
    state.map_scale = 240;
    state.map_ref_lon = -2;
    state.pan_x = 600;
    state.view_centre_lon = -4.5f;
    draw_graticule();
    int y = free_row();
    EXPECT_EQ(pixel(319 - 120, y), 9);
    EXPECT_EQ(pixel(319 - 100, y), 1);
    EXPECT_EQ(pixel(319 + 120, y), 1) << "5 E";
    EXPECT_EQ(count_pixels(9, 0, y, 639, y), 1);

}

TEST_F(graticule_test, east_of_greenwich_the_lines_are_the_mirror_image_of_those_west) {
    // Centres at 4.875 W and 4.875 E, 128 pixels a degree: every column's colour along a
    // row is that of the mirrored column of the other view.
    auto row_colours = [this](float ref_lon, float centre_lon) {
        clear_screen(0);
        state.map_scale = 128;
        state.map_ref_lon = ref_lon;
        state.pan_x = 400;
        state.view_centre_lon = centre_lon;
        draw_graticule();
        int y = free_row();
        std::vector<int> colours;
        for (int x = -319; x <= 319; ++x) colours.push_back(pixel(319 + x, y));
        return colours;
    };
    std::vector<int> west = row_colours(8.0f, 4.875f), east = row_colours(-1.75f, -4.875f);
    std::reverse(east.begin(), east.end());
    EXPECT_EQ(west, east);
    EXPECT_EQ(std::count(west.begin(), west.end(), 9), 2) << "4 W and 6 W";
}

TEST_F(graticule_test, horizontal_lines_every_2_5_minutes) {
    draw_graticule();
    std::vector<int> ys;
    int x = -1;
    for (int cx = 0; cx < 640 && x < 0; ++cx)
        if (pixel(cx, 0) == 0 && pixel(cx, 479) == 0) x = cx;
    ASSERT_GE(x, 0);
    for (int y = 0; y < 480; ++y)
        if (pixel(x, y) != 0) ys.push_back(y - 239);
    // spacing 25/3 pixels: 2.5 minutes at 200 pixels a degree
    ASSERT_GE(ys.size(), 2u);
    for (size_t i = 1; i < ys.size(); ++i) {
        EXPECT_GE(ys[i] - ys[i - 1], 8);
        EXPECT_LE(ys[i] - ys[i - 1], 9);
    }
    EXPECT_EQ(ys.size(), 58u);
}

TEST_F(graticule_test, a_line_on_the_last_column_inside_is_drawn) {
    state.screen_maxx = 622;  // half of it, 311, is where the 19th eastward line falls
    draw_graticule();
    EXPECT_NE(pixel(319 + 311, free_row()), 0);
}

TEST_F(graticule_test, each_direction_stops_after_100_lines) {
    state.map_scale = 40;
    state.zoom = 4;
    state.view_centre_lon = static_cast<float>(74 - 639 * 4 / 40.0);
    state.pan_x = 639 * 4;
    draw_graticule();
    std::vector<int> xs = vertical_lines(free_row());
    // 0.83 pixels apart: 100 lines cover about 83 columns on each side of x0
    ASSERT_FALSE(xs.empty());
    EXPECT_GT(xs.front(), -100);
    EXPECT_LT(xs.back(), 100);
    EXPECT_GT(xs.back() - xs.front(), 150);
}

TEST_F(graticule_test, the_drawing_colour_is_kept_and_a_second_press_changes_nothing) {
    set_color(5);
    draw_graticule();
    EXPECT_EQ(set_color(5), 5);
    std::vector<uint8_t> first(&screen.pixels[0][0], &screen.pixels[0][0] + sizeof screen.pixels);
    draw_graticule();
    EXPECT_EQ(memcmp(first.data(), screen.pixels, sizeof screen.pixels), 0);
}

}  // namespace
