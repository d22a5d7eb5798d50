// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/state.h"
#include "core/text.h"
#include "platform/graphics.h"
#include "program/status.h"
#include "test_support.h"

namespace {

// The cursor at the screen centre shows the map's reference point, 45 N 74 W.
class status_test : public viewer_test {
protected:
    void SetUp() override {
        viewer_test::SetUp();
        use_example_map_header();
        state.map_radius_miles = 60;
        state.pan_x = state.pan_y = 0;
        state.cursor_box = {-2, -2, 2, 2};
    }
};

// Characters (not bytes) of a UTF-8 text.
size_t chars(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

std::string pad(std::string text, size_t width) { return text + std::string(width - chars(text), ' '); }

const std::string position = "Cursor position: 74°0.00\"W  45°0.00\"N  fn35aa ";

TEST_F(status_test, the_cursor_at_the_centre_lies_at_the_reference_point) {
    show_status();
    EXPECT_FLOAT_EQ(state.cursor_lat, 45);
    EXPECT_FLOAT_EQ(state.cursor_lon, 74);
    EXPECT_FLOAT_EQ(state.view_centre_lat, 45);
    EXPECT_FLOAT_EQ(state.view_centre_lon, 74);
    EXPECT_STREQ(state.cursor_grid, "fn35aa");
    EXPECT_EQ(screen_row(1), pad(position + "144.91 Mhz", 62) + " [zoom = 1]");
}

TEST_F(status_test, the_cursor_and_the_centre_are_worked_out_apart) {
    state.cursor_box = {8, -6, 12, -2};  // centre (10, -4)
    state.pan_x = 200;
    state.zoom = 2;
    show_status();
    EXPECT_FLOAT_EQ(state.cursor_lon, 74 - (200 + 20) / 200.0f);
    EXPECT_FLOAT_EQ(state.cursor_lat, 45 + 8 / 200.0f);
    EXPECT_FLOAT_EQ(state.view_centre_lon, 73);
    EXPECT_FLOAT_EQ(state.view_centre_lat, 45);
    EXPECT_FLOAT_EQ(state.work_lon, state.cursor_lon);
    EXPECT_STREQ(state.cursor_grid, "fn35na");
}

TEST_F(status_test, the_cursor_is_drawn_in_light_red_and_the_colour_kept) {
    set_color(5);
    show_status();
    EXPECT_EQ(set_color(0), 5);
    EXPECT_GT(count_pixels(12, 317, 237, 321, 241), 0);
    EXPECT_EQ(count_pixels(12), count_pixels(12, 317, 237, 321, 241));
}

TEST_F(status_test, longitudes_are_brought_into_0_to_360_and_minutes_rounded) {
    struct {
        float ref_lon;
        float cursor_lon;
        const char* row_start;
    } cases[] = {
        {-1, 359, "Cursor position:  1°0.00\"E  45°0.00\"N  jn05ma "},
        {361, 1, "Cursor position:  1°0.00\"W  45°0.00\"N  in95ma "},
        {73.99999f, 73.99999f, "Cursor position: 73°60.00\"W  45°0.00\"N  fn35aa "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref_lon);
        state.map_ref_lon = c.ref_lon;
        show_status();
        EXPECT_FLOAT_EQ(state.cursor_lon, c.cursor_lon);
        EXPECT_EQ(screen_row(1).substr(0, std::string(c.row_start).size()), c.row_start);
    }
}

TEST_F(status_test, south_and_east_are_named_by_their_hemisphere_letters) {
    // A latitude south of the equator is shown as its magnitude, a cursor longitude from
    // 180 to 360 west as the east longitude 360 - lon; the zoom text stays in column 63.
    struct {
        float ref_lat, ref_lon;
        const char* row_start;
    } cases[] = {
        {-33.8575f, -151.2f, "Cursor position:151°12.00\"E  33°51.45\"S  "},  // Sydney
        {35.6895f, 220.3083f, "Cursor position:139°41.50\"E  35°41.37\"N  "},  // Tokyo, as 360 - lon
        {-43.9f, 176.5f, "Cursor position:176°30.00\"W  43°54.00\"S  "},     // the Chatham Islands
        {-41.3f, 185.2f, "Cursor position:174°48.00\"E  41°18.00\"S  "},     // Wellington, east of 180
        {-0.5f, 180, "Cursor position:180°0.00\"W   0°30.00\"S  "},
        {0, 180.5f, "Cursor position:179°30.00\"E   0°0.00\"N  "},
        {-90, 360, "Cursor position:  0°0.00\"E  90°0.00\"S  "},
        {45, 74, "Cursor position: 74°0.00\"W  45°0.00\"N  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row_start);
        state.map_ref_lat = c.ref_lat;
        state.map_ref_lon = c.ref_lon;
        show_status();
        std::string row = screen_row(1);
        EXPECT_EQ(row.substr(0, std::string(c.row_start).size()), c.row_start);
        EXPECT_EQ(row.substr(row.size() - 11), " [zoom = 1]");
        EXPECT_EQ(chars(row), 73u);
    }
}

TEST_F(status_test, each_display_mode_has_its_label_and_the_zoom_text_stays_in_column_63) {
    struct {
        const char* mode;
        const char* label;
        const char* mode_after;
    } cases[] = {
        {"everything", "(ALL)", ""},
        {"YCCC", "(YCCCs)", "YCCC"},
        {"switch LANs", "(switch LANs)", "switch LANs"},
        {"node LANs", "(node LANs)", "node LANs"},
        {"node LANs hold", "(node LANs)", "node LANs hold"},
        {"BBS LANs", "(BBS LANs)", "BBS LANs"},
        {"switch", "(switches)", "switch"},
        {"node", "(nodes)", "node"},
        {"BBS", "(BBSes)", "BBS"},
        {"lighthouse", "(lighthouses)", "lighthouse"},
        {"DELTA", "144.91 Mhz", ""},
        {" hold", "144.91 Mhz", " hold"},
        {"everythinghold", "(ALL)", "everythinghold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        copy_text(state.filter_mode, c.mode);
        show_status();
        EXPECT_EQ(screen_row(1), pad(position + c.label, 62) + " [zoom = 1]");
        EXPECT_STREQ(state.filter_mode, c.mode_after);
    }
}

TEST_F(status_test, after_everything_lapses_the_channel_of_the_index_is_shown) {
    copy_text(state.filter_mode, "everything");
    copy_text(state.selected_freq, "14");
    state.freq_index = 22;
    state.freq_alternate = 1;
    show_status();
    show_status();
    EXPECT_EQ(screen_row(1), pad(position + "145.78 Mhz", 62) + " [zoom = 1]");
    state.freq_alternate = 0;
    show_status();
    EXPECT_EQ(screen_row(1), pad(position + "145.75 Mhz", 62) + " [zoom = 1]");
}

// The bar spans 216 pixels, at 200 pixels a degree 1.08 degrees of longitude times the
// zoom, measured along the parallel of 45 N, where the screen centre lies.
TEST_F(status_test, zoom_texts_and_scale_bar_follow_the_zoom) {
    struct {
        float zoom;
        const char* zoom_text;
        const char* scale_bar;
    } cases[] = {
        {0.125f, " [zoom-in = 8]", "|<------   7 miles-------->|"},
        {0.25f, " [zoom-in = 4]", "|<------  13 miles-------->|"},
        {0.5f, " [zoom-in = 2]", "|<------  26 miles-------->|"},
        {1, " [zoom = 1]", "|<------  53 miles-------->|"},
        {2, " [zoom-out = 2]", "|<------ 106 miles-------->|"},
        {4, " [zoom-out = 4]", "|<------ 211 miles-------->|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        clear_screen(0);  // as every zoom step does; a shorter zoom text leaves the rest standing
        state.zoom = c.zoom;
        show_status();
        std::string top = screen_row(1);
        ASSERT_GE(top.size(), std::string(c.zoom_text).size());
        EXPECT_EQ(top.substr(top.size() - std::string(c.zoom_text).size()), c.zoom_text);
        EXPECT_EQ(chars(top), 62 + std::string(c.zoom_text).size());
        EXPECT_EQ(screen_row(29).substr(39), c.scale_bar);
    }
}

TEST_F(status_test, the_scale_bar_measures_along_the_parallel_of_the_screen_centre) {
    struct {
        int16_t pan_y;  // 200 pixels a degree south of 45 N
        const char* scale_bar;
    } cases[] = {
        {9000, "|<------  75 miles-------->|"},   // the equator
        {-3000, "|<------  37 miles-------->|"},  // 60 N
        {0, "|<------  53 miles-------->|"},
        {-18000, "|<------  53 miles-------->|"},  // past the pole, 135 N: never a negative distance
    };
    for (const auto& c : cases) {
        state.pan_y = c.pan_y;
        state.map_radius_miles = 250;  // the map's own radius plays no part
        show_status();
        EXPECT_EQ(screen_row(29).substr(39), c.scale_bar) << c.pan_y;
    }
}

TEST_F(status_test, bottom_rows_name_the_map_or_the_range_circles) {
    show_status();
    EXPECT_EQ(screen_row(29), pad("Map is neweng.map", 39) + "|<------  53 miles-------->|");
    EXPECT_EQ(screen_row_colours(29).substr(0, 6), "fff.ff");
    EXPECT_EQ(screen_row(30), "(Arrows·U/D·HOME·ESC·RET·+/-·b·d·c·f·g·h·i·l·L·n·p·r·s·y·?):");

    state.range_circles_on = 1;
    set_text_color(14);
    show_status();
    EXPECT_EQ(screen_row(29), pad("Range circles at 10 mile intervals.", 39) + "|<------  53 miles-------->|");
    EXPECT_EQ(screen_row_colours(29).substr(0, 5), "ccccc");
    EXPECT_EQ(screen_row_colours(29).substr(39, 3), "eee") << "the scale bar in the text colour of before";
    EXPECT_EQ(set_text_color(15), 14);
}

TEST_F(status_test, a_long_map_path_is_partly_covered_by_the_scale_bar) {
    copy_text(state.map_path, "maps/a-rather-long-directory/neweng.map");
    show_status();
    EXPECT_EQ(screen_row(29), "Map is maps/a-rather-long-directory/new|<------  53 miles-------->|");
}

}  // namespace
