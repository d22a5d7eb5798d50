// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/state.h"
#include "core/text.h"
#include "platform/graphics.h"
#include "servers/display_filter.h"
#include "servers/symbols.h"
#include "test_support.h"

namespace {

const int origin_x = 319, origin_y = 239;

// The screen of the projection example: map_ref 45 N 74 W, 200 pixels per degree.
struct symbols_test : viewer_test {
    void SetUp() override {
        viewer_test::SetUp();
        use_example_map_header();
        state.centre_on_home = 0;
        copy_text(state.home_location_text, "FN42li");  // 42.354 N, the circles' latitude
        state.home_is_grid = 1;
    }
    // Moves the map so that the screen centre, where the cursor stands, lies on this
    // latitude.
    static void put_centre_on(double lat) { state.map_ref_lat = static_cast<float>(lat + state.pan_y / 200.0); }
    // A map of 64 pixels per degree with no pan, on which a degrees-and-minutes
    // location lands exactly on a chosen view position.
    void use_exact_map() {
        state.map_scale = 64;
        state.pan_x = state.pan_y = 0;
    }
    static std::string location_at(int x, int y, const char* suffix = "") {
        double lat = 45 - y / 64.0, lon = 74 - x / 64.0;
        char text[64];
        snprintf(text, sizeof text, "<%02d%07.4f/%03d%07.4f>%s", static_cast<int>(lat), (lat - static_cast<int>(lat)) * 60,
                 static_cast<int>(lon), (lon - static_cast<int>(lon)) * 60, suffix);
        return text;
    }
    // Draws one record as the server pass would.
    void draw(const char* channel, const char* kind, const char* name, const std::string& location) {
        copy_text(state.server_table[0], channel);
        copy_text(state.server_table[1], kind);
        copy_text(state.server_table[2], name);
        copy_text(state.server_table[3], location.c_str());
        char line[140];
        format_text(line, "%s %s %s %s", channel, kind, name, location.c_str());
        draw_server(0, line);
    }
    // The radius of the circle of this colour around view (x, y), from its leftmost
    // pixel on the centre row; -1 when there is none within 400 pixels.
    static int radius_left_of(int x, int y, int colour, int from = 5) {
        int px = origin_x + x, py = origin_y + y;
        if (px < 0 || px > 639 || py < 0 || py > 479) return -1;
        for (int r = from; r < 400 && px - r >= 0; ++r)
            if (pixel(px - r, py) == colour) return r;
        return -1;
    }
    // The same from its topmost pixel on the centre column.
    static int radius_above(int x, int y, int colour, int from = 5) {
        int px = origin_x + x, py = origin_y + y;
        if (px < 0 || px > 639 || py < 0 || py > 479) return -1;
        for (int r = from; r < 400 && py - r >= 0; ++r)
            if (pixel(px, py - r) == colour) return r;
        return -1;
    }
};

TEST_F(symbols_test, locations_decode_from_either_form) {
    struct {
        const char* field;
        bool found;
        double lat, lon;
    } cases[] = {
        {"[FN42ab]", true, 42 + 1.0 / 16, 71 + 23.0 / 24},
        {"[fn42li]{20/60}*", true, 42 + 17.0 / 48, 71 + 1.0 / 24},
        {"<4230.5/07110.5>", true, 42 + 30.5 / 60, 71 + 10.5 / 60},
        {"<4230.5/07110.5>~R1~", true, 42 + 30.5 / 60, 71 + 10.5 / 60},
        {"<4230.5/07110.5>[FN42ab]", true, 42 + 1.0 / 16, 71 + 23.0 / 24},
        {"<42/071>", true, 42, 71},
        {"<5205.4/-0507.2>", true, 52 + 5.4 / 60, -(5 + 7.2 / 60)},  // east: the minutes count east too
        {"<5205.4/-0030.0>", true, 52 + 5.4 / 60, -0.5},
        {"unk", false, 0, 0},
        {"xx[FN4", false, 0, 0},
        {"<4230.5>", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        state.work_lat = state.work_lon = 0;
        EXPECT_EQ(decode_location(c.field), c.found);
        EXPECT_FLOAT_EQ(state.work_lat, static_cast<float>(c.lat));
        EXPECT_FLOAT_EQ(state.work_lon, static_cast<float>(c.lon));
    }
}

TEST_F(symbols_test, a_label_stands_two_columns_right_of_its_symbol_cell) {
    // 42 30.5 N, 71 10.5 W projects to (-74, 19): label row 16, col 31, written at 33.
    draw("145.01", "W1ABC", "Alpha", "<4230.5/07110.5>");
    EXPECT_EQ(screen_row(16), std::string(32, ' ') + "W1ABC");
    EXPECT_EQ(screen_row_colours(16), std::string(32, '.') + "eeeee");
    // the square outline, corners at (x-4, y-4) and (x+4, y+4)
    EXPECT_EQ(pixel(origin_x - 78, origin_y + 15), 14);
    EXPECT_EQ(pixel(origin_x - 70, origin_y + 23), 14);
    EXPECT_EQ(pixel(origin_x - 74, origin_y + 19), 0);
}

TEST_F(symbols_test, kinds_choose_symbol_and_label) {
    use_exact_map();
    struct {
        const char* mode;
        const char* kind;
        const char* name;
        const char* label;
        int centre;  // colour at the symbol's centre: filled or not
        int top;     // colour 4 pixels above it: the lighthouse's apex, the square's edge
    } cases[] = {
        {"", "ABCnode", "x", "ABC", 14, 14},
        {"", "node", "x", "", 14, 14},
        {"", "K1LHx", "x", "K1", 0, 14},
        {"", "K1YCCC", "(XYZ)", "K1YCCC", 14, 0},
        {"YCCC", "K1YCCC", "(XYZ)", "XYZ", 14, 0},
        {"YCCC", "K1YCCC", "(XYZ", "XYZ", 14, 0},
        {"switch", "GW1~back", "x", "GW1", 0, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        clear_screen(0);
        copy_text(state.filter_mode, c.mode);
        draw("145.01", c.kind, c.name, location_at(0, 0));
        EXPECT_EQ(screen_row(15), c.label[0] ? std::string(41, ' ') + c.label : "");
        EXPECT_EQ(pixel(origin_x, origin_y), c.centre);
        EXPECT_EQ(pixel(origin_x, origin_y - 4), c.top);
    }
}

TEST_F(symbols_test, grey_marks_and_delta_neighbours) {
    use_exact_map();
    struct {
        const char* mode;
        const char* channel;
        const char* suffix;
        const char* label;
        char colour;
    } cases[] = {
        {"", "145.01", "*", "K1", '7'},
        {"node", "145.01", "{1/2}*", "K1", '7'},
        {"", "145.01", "", "K1", 'e'},
        {"DELTA", "145.00", "", "-K1", '7'},
        {"DELTA", "145.02", "", "+K1", '7'},
        {"DELTA", "145.01", "", "K1", 'e'},
    };
    copy_text(state.selected_freq, "145.01");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.channel + " " + c.suffix);
        clear_screen(0);
        copy_text(state.filter_mode, c.mode);
        draw_servers();  // works out the DELTA neighbours of 145.01, with no records
        draw(c.channel, "K1", "x", location_at(0, 0, c.suffix));
        EXPECT_EQ(screen_row(15), std::string(41, ' ') + c.label);
        EXPECT_EQ(screen_row_colours(15), std::string(41, '.') + std::string(strlen(c.label), c.colour));
        EXPECT_EQ(pixel(origin_x - 4, origin_y - 4), c.colour == '7' ? 7 : 14);
    }
}

TEST_F(symbols_test, labels_near_the_edges_are_left_out) {
    use_exact_map();
    struct {
        int x, y;
        const char* call;
        bool shown;
    } cases[] = {
        {318, 0, "K1", true},    {319, 0, "K1", false}, {-318, 0, "K1", true}, {-319, 0, "K1", false},
        {0, 238, "K1", false},   {0, 223, "K1", true},  {0, -238, "K1", true}, {0, -239, "K1", false},
        // col 77: a label of six characters is written (running on into the next
        // row), one of seven is not
        {296, 0, "ABCDEF", true}, {296, 0, "ABCDEFG", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + c.call);
        clear_screen(0);
        draw("145.01", c.call, "x", location_at(c.x, c.y));
        bool written = false;
        for (int row = 1; row <= 30; ++row) written = written || !screen_row(row).empty();
        EXPECT_EQ(written, c.shown);
    }
    clear_screen(0);
    draw("145.01", "ABCDEF", "x", location_at(296, 0));
    EXPECT_EQ(screen_row(15), std::string(78, ' ') + "AB");
    EXPECT_EQ(screen_row(16), "CDEF");
}

TEST_F(symbols_test, coverage_circles_follow_antenna_height_and_zoom) {
    // The horizon of h feet is sqrt(2 h) miles; at 42.354 N (FN42li) a degree of
    // latitude is 69.09 miles and one of longitude cos(42.354) = 0.7389 of that.
    // 10 miles at 200 pixels per degree: 28.95 pixels north-south, 39.17 east-west.
    state.coverage_circles_on = 1;
    struct {
        float zoom;
        const char* suffix;
        int east_west, north_south;
    } cases[] = {
        {1, "", 39, 28},           {1, "{20/100}", 55, 40},  // 14.14 miles
        {1, "{x/20}", 24, 18},     // 6.32 miles
        {0.5f, "", 78, 57},        {2, "", 19, 14},
        {1, "{5}", 39, 28},  // no "/": the default height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + " " + c.suffix);
        clear_screen(0);
        state.zoom = c.zoom;
        draw("145.01", "K1", "x", std::string("[FN42li]") + c.suffix);
        // the record's position under this zoom, from the grid square's centre
        view_point at = latlon_to_view(42 + 17.0f / 48, 71 + 1.0f / 24);
        EXPECT_EQ(radius_left_of(at.x, at.y, 14), c.east_west);
        EXPECT_EQ(radius_above(at.x, at.y, 14), c.north_south);
    }
}

TEST_F(symbols_test, a_coverage_circle_is_the_true_circle_at_its_servers_latitude) {
    // Two servers of one height, 10 miles of horizon, at 47 N and 60 N: the same
    // height on the screen, the northern one wider by cos(47) / cos(60).
    use_exact_map();  // 64 pixels per degree: 10 miles are 9.26 pixels north-south
    state.coverage_circles_on = 1;
    state.map_ref_lat = 47;
    draw("145.01", "K1", "x", "<4700.0/07400.0>");
    EXPECT_EQ(radius_left_of(0, 0, 14), 13);  // 9.26 / cos(47) = 13.58
    EXPECT_EQ(radius_above(0, 0, 14), 9);
    clear_screen(0);
    state.map_ref_lat = 60;
    draw("145.01", "K1", "x", "<6000.0/07400.0>");
    EXPECT_EQ(radius_left_of(0, 0, 14), 18);  // 9.26 / cos(60) = 18.53
    EXPECT_EQ(radius_above(0, 0, 14), 9);
}

TEST_F(symbols_test, no_coverage_circle_for_lighthouses_or_under_range_rings) {
    use_exact_map();
    state.coverage_circles_on = 1;
    draw("145.01", "K1LH", "x", location_at(0, 0));
    EXPECT_EQ(radius_left_of(0, 0, 14), -1);
    clear_screen(0);
    state.range_circles_on = 1;
    draw("145.01", "K1", "x", location_at(0, 0));
    EXPECT_EQ(radius_left_of(0, 0, 14), -1);
}

TEST_F(symbols_test, a_negative_antenna_height_counts_as_none) {
    use_exact_map();
    state.coverage_circles_on = 1;
    draw("145.01", "K1", "x", location_at(0, 0, "{0/-5}"));
    EXPECT_EQ(radius_left_of(0, 0, 14), -1);
    EXPECT_EQ(pixel(origin_x, origin_y), 14);  // the circle shrunk to its centre

    clear_screen(0);
    state.home_antenna_ft = -5;
    draw_home_and_circles();
    EXPECT_EQ(radius_left_of(0, 0, 12, 6), -1);
    EXPECT_EQ(pixel(origin_x, origin_y), 12);
}

TEST_F(symbols_test, home_marker_and_home_coverage_circle) {
    state.home_x = -100;
    state.home_y = 20;
    draw_home_and_circles();
    EXPECT_EQ(pixel(origin_x - 105, origin_y + 20), 12);
    EXPECT_EQ(pixel(origin_x - 104, origin_y + 20), 12);
    EXPECT_EQ(radius_left_of(-100, 20, 12, 6), 39);  // 10 miles at home's 42.354 N
    EXPECT_EQ(radius_above(-100, 20, 12, 6), 28);
    EXPECT_EQ(state.cursor_box.left, 0);  // untouched while it is on the screen
}

TEST_F(symbols_test, range_rings_every_ten_miles_around_home_and_cursor) {
    // 10, 100 and 190 miles at home's 42.354 N: 39.17, 391.7 and 744.2 pixels east-west,
    // 28.95, 289.5 and 549.97 north-south.
    state.range_circles_on = 1;
    state.home_x = 300;
    state.home_y = 0;
    put_centre_on(42 + 17.0 / 48);
    state.cursor_box = {-2, -2, 2, 2};
    draw_home_and_circles();
    EXPECT_EQ(pixel(origin_x + 300 - 39, origin_y), 12);
    EXPECT_EQ(pixel(origin_x + 300 - 40, origin_y), 0);
    EXPECT_EQ(pixel(origin_x + 300 - 391, origin_y), 12);
    EXPECT_EQ(pixel(origin_x + 300, origin_y - 28), 12);
    EXPECT_EQ(radius_left_of(0, 0, 14, 3), 39);
    EXPECT_EQ(radius_above(0, 0, 14, 3), 28);

    // At zoom 4 all 19 rings of each centre fit on the screen across (190 miles are
    // 186 pixels east-west).
    clear_screen(0);
    state.zoom = 4;
    state.home_x = -125;
    state.cursor_box = {123, -2, 127, 2};
    draw_home_and_circles();
    EXPECT_EQ(count_pixels(12, 0, origin_y, origin_x - 125 - 6, origin_y), 19);
    EXPECT_EQ(count_pixels(14, origin_x + 125, origin_y, 639, origin_y), 19);
    EXPECT_EQ(radius_left_of(-125, 0, 12, 6), 9);  // 9.79
    EXPECT_EQ(radius_above(-125, 0, 12, 6), 7);    // 7.24
}

TEST_F(symbols_test, the_cursor_rings_are_true_circles_at_the_cursors_latitude) {
    // 10 miles are 28.95 pixels north-south at 200 pixels per degree everywhere, and
    // that divided by cos(latitude) east-west: 1 on the equator, 0.682 at 47, 0.5 at
    // 60; south as north; home's rings stay those of home's own latitude.
    state.range_circles_on = 1;
    state.home_x = -250;
    struct {
        double lat;
        int east_west, north_south;
    } cases[] = {{0, 28, 28}, {60, 57, 28}, {-47, 42, 28}, {-33.86, 34, 28}, {47, 42, 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat);
        clear_screen(0);
        put_centre_on(c.lat);
        state.cursor_box = {-2, -2, 2, 2};
        draw_home_and_circles();
        EXPECT_EQ(radius_left_of(0, 0, 14, 3), c.east_west);
        EXPECT_EQ(radius_above(0, 0, 14, 3), c.north_south);
    }
    // home's first ring, 39 pixels to its left, between the cursor's 254 and 297
    EXPECT_EQ(pixel(origin_x - 250 - 39, origin_y), 12);
    EXPECT_EQ(pixel(origin_x - 250 - 42, origin_y), 0);
}

TEST_F(symbols_test, ring_radii_agree_with_a_walk_along_the_ground) {
    // The rings' radii against the ground under the screen: step a pixel at a time
    // east along the cursor's parallel (cos(lat) of a great circle's miles) and north
    // along its meridian, on the planner's Earth of radius 3958.8 miles, and count the
    // steps that stay within 10 miles.
    state.range_circles_on = 1;
    state.home_x = -300;
    auto steps_within = [](double miles, double miles_per_step) {
        int n = 0;
        while ((n + 1) * miles_per_step <= miles) ++n;
        return n;
    };
    for (double lat : {0.0, 12.5, 33.0, 42.36, 51.5, 64.0, 71.0, -12.5, -41.3}) {
        for (float zoom : {0.5f, 1.0f, 2.0f, 4.0f}) {
            SCOPED_TRACE(std::to_string(lat) + " at zoom " + std::to_string(zoom));
            clear_screen(0);
            state.zoom = zoom;
            put_centre_on(lat);
            state.cursor_box = {-2, -2, 2, 2};
            draw_home_and_circles();
            double centre_lat = view_to_latlon(0, 0).lat;
            double step_radians = zoom / 200.0 * M_PI / 180;
            int north = steps_within(10, 3958.8 * step_radians);
            int east = steps_within(10, 3958.8 * step_radians * std::cos(centre_lat * M_PI / 180));
            EXPECT_EQ(radius_above(0, 0, 14, 3), north);
            if (east < 319) {
                EXPECT_EQ(radius_left_of(0, 0, 14, 3), east);
            }
        }
    }
}

TEST_F(symbols_test, rings_near_a_pole_are_held_and_drawn) {
    // On the pole a parallel has no length: the rings' east-west radius is held, and
    // across the screen each ring is a line above and one below the cursor. Past the
    // pole (95) the parallel is that of 85.
    state.range_circles_on = 1;
    state.home_x = -300;
    struct {
        double lat;
        bool across;
    } cases[] = {{90, true}, {89.9999, true}, {-90, true}, {95, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat);
        clear_screen(0);
        put_centre_on(c.lat);
        state.cursor_box = {-2, -2, 2, 2};
        draw_home_and_circles();
        EXPECT_EQ(radius_above(0, 0, 14, 3), 28);
        EXPECT_EQ(count_pixels(14, 0, origin_y - 28, 639, origin_y - 28) == 640, c.across);
    }
    state.zoom = 2;
    clear_screen(0);
    put_centre_on(85);
    draw_home_and_circles();
    int east_at_85 = radius_left_of(0, 0, 14, 3);
    clear_screen(0);
    put_centre_on(95);
    draw_home_and_circles();
    EXPECT_EQ(radius_left_of(0, 0, 14, 3), east_at_85);
    EXPECT_EQ(east_at_85, 166);  // 14.47 / cos(85)
}

TEST_F(symbols_test, off_the_map_only_the_marker_stands_at_the_centre) {
    state.off_map_acknowledged = 1;
    state.range_circles_on = 1;
    draw_home_and_circles();
    EXPECT_EQ(pixel(origin_x - 5, origin_y), 12);
    EXPECT_EQ(count_pixels(12) + count_pixels(0), 640 * 480);
    EXPECT_EQ(count_pixels(12, 0, 0, origin_x - 6, 479), 0);
    EXPECT_EQ(count_pixels(14), 0);
}

TEST_F(symbols_test, the_cursor_goes_onto_home_and_stays_on_the_screen) {
    state.home_x = 40;
    state.home_y = -30;
    state.centre_on_home = 1;
    draw_home_and_circles();
    EXPECT_EQ(state.cursor_box.left, 38);
    EXPECT_EQ(state.cursor_box.top, -32);
    EXPECT_EQ(state.cursor_box.right, 42);
    EXPECT_EQ(state.cursor_box.bottom, -28);
    EXPECT_EQ(state.centre_on_home, 0);

    struct {
        cursor_box_t box;
        bool kept;
    } cases[] = {
        {{315, 0, 319, 4}, true},     {{316, 0, 320, 4}, false}, {{-319, 0, -315, 4}, true},
        {{-320, 0, -316, 4}, false},  {{0, 235, 4, 239}, true},  {{0, 236, 4, 240}, false},
        {{0, -239, 4, -235}, true},   {{0, -240, 4, -236}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.box.left) + "," + std::to_string(c.box.top));
        state.cursor_box = c.box;
        draw_home_and_circles();
        EXPECT_EQ(state.cursor_box.left, c.kept ? c.box.left : -2);
        EXPECT_EQ(state.cursor_box.bottom, c.kept ? c.box.bottom : 2);
    }
}

TEST_F(symbols_test, the_delta_notice_stands_on_row_2_in_grey) {
    copy_text(state.filter_mode, "DELTA");
    draw_home_and_circles();
    EXPECT_EQ(screen_row(2), "Servers shown + and - 10Khz from this frequency.");
    EXPECT_EQ(screen_row_colours(2).substr(0, 7), "7777777");
    clear_screen(0);
    copy_text(state.filter_mode, "node");
    draw_home_and_circles();
    EXPECT_EQ(screen_row(2), "");
}

}  // namespace
