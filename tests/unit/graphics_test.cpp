// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics library: text cells, the text window, lines and ellipses.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <random>

#include "platform/graphics.h"
#include "platform/screen.h"
#include "test_support.h"

namespace {

using graphics_test = program_test;

TEST_F(graphics_test, text_positions_count_from_the_window_and_are_clamped) {
    set_text_window(0, 4, 28, 157);  // clamped to rows 1-28, columns 4-80
    struct {
        int row, col;
        int screen_row, screen_col;  // from 1
    } cases[] = {{0, 4, 1, 7}, {1, 1, 1, 4}, {-5, 0, 1, 4}, {99, 99, 28, 80}, {28, 77, 28, 80}, {3, 2, 3, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        set_text_position(c.row, c.col);
        out_text("X");
        EXPECT_EQ(screen.cell_char[c.screen_row - 1][c.screen_col - 1], 'X');
        screen.cell_char[c.screen_row - 1][c.screen_col - 1] = 0;
    }
    set_text_window(5, 10, 2, 3);  // reversed bounds are swapped: rows 2-5, columns 3-10
    out_text("Y");
    EXPECT_EQ(screen.cell_char[1][2], 'Y');
}

TEST_F(graphics_test, text_wraps_lazily_at_the_window_edge) {
    set_text_window(1, 4, 10, 10);  // seven columns
    out_text("abcdefg");           // fills the row exactly
    out_text("\nh");               // one new row, not two
    EXPECT_EQ(screen_row(1), "   abcdefg");
    EXPECT_EQ(screen_row(2), "   h");
    out_text("ijklmnopq");  // wraps after g's column into row 3
    EXPECT_EQ(screen_row(2), "   hijklmn");
    EXPECT_EQ(screen_row(3), "   opq");
}

TEST_F(graphics_test, carriage_return_and_line_feed_move_without_drawing) {
    set_text_position(2, 5);
    out_text("abc\rX\nY");
    EXPECT_EQ(screen_row(2), "X   abc");
    EXPECT_EQ(screen_row(3), "Y");
}

TEST_F(graphics_test, a_full_window_scrolls_up_and_leaves_the_rest_alone) {
    set_text_position(1, 1);
    out_text("outside");
    set_text_window(2, 3, 4, 20);
    out_text("one\ntwo\nthree\nfour");
    EXPECT_EQ(screen_row(1), "outside");
    EXPECT_EQ(screen_row(2), "  two");
    EXPECT_EQ(screen_row(3), "  three");
    EXPECT_EQ(screen_row(4), "  four");
    // the pixels moved with the cells: the cell of "t" in row 2 is not blank
    EXPECT_LT(count_pixels(0, 16, 16, 23, 31), 128);
    EXPECT_EQ(count_pixels(0, 16, 48, 639, 63) + count_pixels(15, 16, 48, 639, 63), 624 * 16);
}

TEST_F(graphics_test, cells_are_painted_opaquely_in_the_text_colour) {
    set_color(14);
    move_to(-319, -239);
    line_to(319, 239);  // a diagonal through the top-left cells
    EXPECT_GT(count_pixels(14, 0, 0, 7, 15), 0);
    set_text_color(13);
    set_text_position(1, 1);
    out_text(" ");
    EXPECT_EQ(count_pixels(0, 0, 0, 7, 15), 128);
    out_text("\rW");
    EXPECT_GT(count_pixels(13, 0, 0, 7, 15), 0);
    EXPECT_EQ(count_pixels(13, 0, 0, 7, 15) + count_pixels(0, 0, 0, 7, 15), 128);
    EXPECT_EQ(screen_row_colours(1), "d");
    EXPECT_EQ(set_text_color(20), 13);  // colours are taken modulo 16
    EXPECT_EQ(set_text_color(7), 4);
}

TEST_F(graphics_test, lines_include_both_ends_and_are_clipped_never_wrapped) {
    set_view_origin(319, 239);
    set_color(9);
    move_to(0, 0);
    line_to(3, 0);
    EXPECT_EQ(count_pixels(9), 4);
    EXPECT_EQ(pixel(319, 239), 9);
    EXPECT_EQ(pixel(322, 239), 9);

    clear_screen(0);
    move_to(-100000, 0);
    line_to(100000, 0);  // across the whole screen, from far off it
    EXPECT_EQ(count_pixels(9), 640);
    EXPECT_EQ(count_pixels(9, 0, 239, 639, 239), 640);

    clear_screen(0);
    move_to(-319, 65536 - 239 + 10);  // 16-bit wrapping would land this on row 10
    line_to(319, 65536 - 239 + 10);
    move_to(70000, -70000);
    line_to(80000, 70000);
    EXPECT_EQ(count_pixels(9), 0);
}

TEST_F(graphics_test, clipped_lines_match_a_pixel_by_pixel_reference) {
    // The reference steps along the whole line with the classic error term and keeps
    // only the pixels on the screen.
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> coordinate(-1500, 1500), near_edge(-40, 680), shallowness(8, 40);
    for (int n = 0; n < 900; ++n) {
        auto& pick = n % 3 == 1 ? coordinate : near_edge;  // most of them end near the screen's edges
        int x0 = pick(random), y0 = pick(random), x1 = pick(random), y1 = pick(random);
        // a third of them shallow, from flat to a rise of one in eight, drawn in runs along a row
        if (n % 3 == 2) y1 = y0 + (x1 - x0) / shallowness(random) * (n % 2 ? 1 : -1) * (n % 9 == 2 ? 0 : 1);
        SCOPED_TRACE(testing::Message() << "line " << x0 << "," << y0 << " to " << x1 << "," << y1);
        clear_screen(0);
        set_color(15);
        move_to(x0, y0);
        line_to(x1, y1);
        static uint8_t expected[480][640];
        memset(expected, 0, sizeof expected);
        int dx = abs(x1 - x0), dy = abs(y1 - y0), sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
        bool x_major = dx >= dy;
        int major = x_major ? dx : dy, minor = x_major ? dy : dx;
        int x = x0, y = y0, err = 2 * minor - major;
        for (int i = 0; i <= major; ++i) {
            if (x >= 0 && x < 640 && y >= 0 && y < 480) expected[y][x] = 15;
            if (err >= 0 && major > 0) {
                (x_major ? y : x) += x_major ? sy : sx;
                err -= 2 * major;
            }
            err += 2 * minor;
            (x_major ? x : y) += x_major ? sx : sy;
        }
        ASSERT_EQ(memcmp(expected, screen.pixels, sizeof expected), 0);
    }
}

TEST_F(graphics_test, ellipses_fill_their_box_in_either_corner_order) {
    set_view_origin(319, 239);
    set_color(12);
    draw_ellipse(ellipse_fill, 10, 10, -10, -10);
    int filled = count_pixels(12);
    // inside the box, touching each of its edges at the middle, symmetric
    EXPECT_EQ(count_pixels(12, 309, 229, 329, 249), filled);
    for (auto [x, y] : {std::pair{309, 239}, {329, 239}, {319, 229}, {319, 249}, {319, 239}}) EXPECT_EQ(pixel(x, y), 12);
    for (int y = 229; y <= 249; ++y)
        for (int x = 309; x <= 329; ++x) {
            ASSERT_EQ(pixel(x, y), pixel(638 - x, y)) << x << "," << y;
        }
    // every row is one unbroken run
    for (int y = 229; y <= 249; ++y) {
        int runs = 0;
        for (int x = 309; x <= 330; ++x) runs += pixel(x, y) == 12 && pixel(x - 1, y) != 12;
        EXPECT_EQ(runs, 1) << "row " << y;
    }
    std::vector<uint8_t> first(&screen.pixels[0][0], &screen.pixels[0][0] + sizeof screen.pixels);
    clear_screen(0);
    draw_ellipse(ellipse_fill, -10, -10, 10, 10);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), &screen.pixels[0][0]));

    // the outline lies on the filled shape's edge
    clear_screen(0);
    draw_ellipse(ellipse_outline, -10, 10, 10, -10);
    int outline = count_pixels(12);
    EXPECT_GT(outline, 40);
    EXPECT_LT(outline, filled / 3);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (pixel(x, y) == 12) {
                ASSERT_EQ(first[y * 640 + x], 12) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(pixel(319, 239), 0);
}

TEST_F(graphics_test, small_and_huge_ellipses) {
    set_view_origin(319, 239);
    set_color(12);
    draw_ellipse(ellipse_outline, -2, -2, 2, 2);  // the cursor: a ring five pixels across
    EXPECT_EQ(count_pixels(12, 317, 237, 321, 241), count_pixels(12));
    EXPECT_EQ(pixel(319, 239), 0);
    EXPECT_EQ(pixel(317, 239), 12);
    EXPECT_EQ(pixel(319, 237), 12);
    clear_screen(0);
    draw_ellipse(ellipse_outline, 0, 0, 0, 0);
    EXPECT_EQ(count_pixels(12), 1);
    clear_screen(0);
    draw_ellipse(ellipse_outline, -655, -655, 655, 655);  // a range ring larger than the screen
    EXPECT_EQ(count_pixels(12), 0);
    draw_ellipse(ellipse_outline, -300, -300, 300, 300);
    EXPECT_EQ(pixel(19, 239), 12);
    EXPECT_EQ(pixel(619, 239), 12);
}

TEST_F(graphics_test, an_outline_cut_by_the_screen_edges_keeps_its_pixels_on_the_screen) {
    // The outline drawn whole in the middle, shifted to lie across each edge and corner.
    set_color(11);
    set_view_origin(319, 239);
    draw_ellipse(ellipse_outline, -31, -20, 30, 20);
    std::vector<uint8_t> whole(&screen.pixels[0][0], &screen.pixels[0][0] + sizeof screen.pixels);
    for (auto [ox, oy] : {std::pair{5, 239}, {634, 239}, {319, 3}, {319, 476}, {2, 2}, {637, 478}, {-20, 239}}) {
        SCOPED_TRACE(testing::Message() << "origin " << ox << "," << oy);
        clear_screen(0);
        set_view_origin(ox, oy);
        draw_ellipse(ellipse_outline, -31, -20, 30, 20);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                int wx = x - ox + 319, wy = y - oy + 239;
                uint8_t expected = wx >= 0 && wx < 640 && wy >= 0 && wy < 480 ? whole[wy * 640 + wx] : 0;
                ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(graphics_test, every_drawn_pixel_is_marked_for_the_display) {
    // The window shows only the box marked as changed, so a pixel drawn outside it
    // would stay stale on the screen.
    std::mt19937 random(22);
    std::uniform_int_distribution<int> coordinate(-900, 900), kind(0, 4);
    set_view_origin(319, 239);
    set_text_window(3, 5, 25, 70);
    for (int n = 0; n < 600; ++n) {
        static uint8_t before[480][640];
        memcpy(before, screen.pixels, sizeof before);
        clear_changed();
        set_color(n % 15 + 1);
        int a = coordinate(random), b = coordinate(random), c = coordinate(random), d = coordinate(random);
        int k = kind(random);
        SCOPED_TRACE(testing::Message() << "kind " << k << ": " << a << "," << b << " " << c << "," << d);
        if (k == 0) {
            move_to(a, b);
            line_to(c, d);
        } else if (k == 1) {
            draw_ellipse(ellipse_outline, a / 4, b / 4, c / 4, d / 4);
        } else if (k == 2) {
            draw_ellipse(ellipse_fill, a / 8, b / 8, c / 8, d / 8);
        } else if (k == 3) {
            set_text_position(b / 30 + 15, a / 11 + 40);
            out_text("marked\n");  // scrolls the window at its last row
        } else {
            move_to(a / 3, b / 3);  // a line of one point
            line_to(a / 3, b / 3);
        }
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (before[y][x] == screen.pixels[y][x]) continue;
                ASSERT_GE(y, screen.changed_top);
                ASSERT_LE(y, screen.changed_bottom);
                ASSERT_GE(x, screen.changed_left);
                ASSERT_LE(x, screen.changed_right);
            }
        }
    }
}

// The midpoint ellipse as plainly as it can be written: every point of the walk, in
// 128-bit arithmetic, each put on the screen when it falls there. Slow for large
// radii, and the standard the clipped drawing is held to.
void reference_ellipse(bool fill, int64_t left, int64_t top, int64_t right, int64_t bottom, int colour) {
    using wide = __int128;
    int64_t rx = (right - left) / 2, ry = (bottom - top) / 2;
    int64_t cl = left + rx, cr = right - rx, ct = top + ry, cb = bottom - ry;
    auto put = [&](int64_t x, int64_t y) {
        if (x >= 0 && x < 640 && y >= 0 && y < 480) screen.pixels[y][x] = static_cast<uint8_t>(colour);
    };
    auto point = [&](int64_t x, int64_t y) {
        if (fill) {
            for (int64_t row : {cb + y, ct - y})
                if (row >= 0 && row < 480)
                    for (int64_t px = std::max<int64_t>(0, cl - x); px <= std::min<int64_t>(639, cr + x); ++px)
                        put(px, row);
        } else {
            put(cr + x, cb + y);
            put(cl - x, cb + y);
            put(cr + x, ct - y);
            put(cl - x, ct - y);
        }
    };
    wide rx2 = wide{rx} * rx, ry2 = wide{ry} * ry, x = 0, y = ry, px = 0, py = 2 * rx2 * y;
    wide p = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (px < py) {
        point(static_cast<int64_t>(x), static_cast<int64_t>(y));
        ++x;
        px += 2 * ry2;
        if (p < 0) {
            p += 4 * (ry2 + px);
        } else {
            --y;
            py -= 2 * rx2;
            p += 4 * (ry2 + px - py);
        }
    }
    p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y >= 0) {
        point(static_cast<int64_t>(x), static_cast<int64_t>(y));
        --y;
        py -= 2 * rx2;
        if (p > 0) {
            p += 4 * (rx2 - py);
        } else {
            ++x;
            px += 2 * ry2;
            p += 4 * (rx2 - py + px);
        }
    }
}

// The pixels where two screens differ, as a short list to read.
std::string screen_difference(const uint8_t (&a)[480][640], const uint8_t (&b)[480][640]) {
    std::string out;
    int shown = 0, count = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (a[y][x] != b[y][x]) {
                ++count;
                if (shown++ < 12) out += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
    return std::to_string(count) + " pixels differ:" + out;
}

TEST_F(graphics_test, huge_ellipses_draw_what_the_plain_walk_draws_where_it_crosses_the_screen) {
    // Circles (the boxes the program passes are square) and some ellipses, with radii
    // from small to past where 64-bit arithmetic would overflow, placed so that their
    // edge crosses the screen; seed printed on failure.
    std::mt19937_64 random(8);
    static uint8_t expected[480][640];
    set_view_origin(0, 0);
    int crossing = 0;
    for (int n = 0; n < 160; ++n) {
        int64_t r = static_cast<int64_t>(std::exp2(std::uniform_real_distribution<double>(0, n < 150 ? 21 : 27)(random)));
        int64_t ry = n % 5 == 4 ? std::max<int64_t>(1, r / std::uniform_int_distribution<int64_t>(1, 9)(random)) : r;
        bool fill = n % 7 == 3 && r < 5000;
        // a centre at about one radius from a random point of the screen
        double angle = std::uniform_real_distribution<double>(0, 6.283)(random);
        int64_t sx = std::uniform_int_distribution<int64_t>(0, 639)(random);
        int64_t sy = std::uniform_int_distribution<int64_t>(0, 479)(random);
        int64_t cx = sx + static_cast<int64_t>(std::cos(angle) * r), cy = sy + static_cast<int64_t>(std::sin(angle) * ry);
        int64_t odd_x = n % 3 == 0, odd_y = n % 3 == 0;
        int64_t left = cx - r, right = cx + r + odd_x, top = cy - ry, bottom = cy + ry + odd_y;
        if (left < INT32_MIN || right > INT32_MAX || top < INT32_MIN || bottom > INT32_MAX) continue;
        SCOPED_TRACE(testing::Message() << "case " << n << (fill ? " fill " : " outline ") << left << "," << top << " "
                                        << right << "," << bottom);
        clear_screen(0);
        reference_ellipse(fill, left, top, right, bottom, 13);
        memcpy(expected, screen.pixels, sizeof expected);
        crossing += count_pixels(13) > 0;
        clear_screen(0);
        set_color(13);
        draw_ellipse(fill ? ellipse_fill : ellipse_outline, static_cast<int>(left), static_cast<int>(top),
                     static_cast<int>(right), static_cast<int>(bottom));
        ASSERT_EQ(memcmp(expected, screen.pixels, sizeof expected), 0) << screen_difference(expected, screen.pixels);
    }
    EXPECT_GT(crossing, 140);
}

TEST_F(graphics_test, a_range_ring_of_radius_60000_shows_its_arc) {
    // the centre 60,000 pixels left of the screen's middle row: the arc passes x = 100
    set_view_origin(0, 0);
    set_color(14);
    draw_ellipse(ellipse_outline, -59900 - 60000, 240 - 60000, -59900 + 60000, 240 + 60000);
    EXPECT_EQ(pixel(100, 240), 14);
    EXPECT_EQ(count_pixels(14, 95, 0, 100, 479), 480);  // the arc curves back by about two pixels
    EXPECT_EQ(count_pixels(14), 480);
    static uint8_t drawn[480][640];
    memcpy(drawn, screen.pixels, sizeof drawn);
    clear_screen(0);
    reference_ellipse(false, -59900 - 60000, 240 - 60000, -59900 + 60000, 240 + 60000, 14);
    EXPECT_EQ(memcmp(drawn, screen.pixels, sizeof drawn), 0) << screen_difference(screen.pixels, drawn);
}

TEST_F(graphics_test, the_largest_boxes_cost_no_more_than_their_visible_part) {
    set_view_origin(319, 239);
    set_color(15);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        draw_ellipse(ellipse_outline, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
        draw_ellipse(ellipse_outline, -2000000000, -319, 2000000000 - 1, 319);
        draw_ellipse(ellipse_fill, -1000000000, -1000000000, 1000000000, 1000000000);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(count_pixels(15), 640 * 480);  // the filled one covers the screen
}

}  // namespace
