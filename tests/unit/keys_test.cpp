// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/state.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "program/cursor_move.h"
#include "program/key_table.h"
#include "program/redraw.h"
#include "test_support.h"

namespace {

class keys_test : public viewer_test {
protected:
    void press(int ascii, int scan) {
        state.key_ascii = static_cast<int16_t>(ascii);
        state.key_scan = static_cast<int16_t>(scan);
        outcome = handle_key();
    }

    // A map of a 60-mile radius around home (FN42li) with one line and one name.
    void write_small_map() {
        write_lines("neweng.map", {"43.0", "72.0", "200", "42.354", "71.042", "60", "0", "test map", "0,0", "14 ,",
                                   "0,0 ", "100,0", "0,-1", "places", "Town,42.9,71.9,100"});
        copy_text(state.home_location_text, "FN42li");
        state.home_is_grid = 1;
    }

    key_outcome outcome = key_outcome::stay;
};

bool same_box(const cursor_box_t& a, const cursor_box_t& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(keys_test, presses_within_one_second_move_the_cursor_four_pixels) {
    state.cursor_box = {-2, -2, 2, 2};
    state.last_move_time = calendar_seconds() - 1;
    move_cursor(cursor_direction::up);
    EXPECT_EQ(state.cursor_box.top, -3);
    move_cursor(cursor_direction::up);
    EXPECT_EQ(state.cursor_box.top, -7);
    EXPECT_EQ(state.cursor_box.bottom, -3);
    wait_clock(1000);
    move_cursor(cursor_direction::up);
    EXPECT_EQ(state.cursor_box.top, -8) << "a press in a later second moves one pixel again";
    EXPECT_EQ(state.last_move_time, calendar_seconds());
}

TEST_F(keys_test, the_cursor_is_kept_below_the_top_row_and_above_the_bottom_rows) {
    struct {
        cursor_box_t before;
        cursor_direction direction;
        int step;
        cursor_box_t after;
    } cases[] = {
        {{-2, -2, 2, 2}, cursor_direction::right, 1, {-1, -2, 3, 2}},
        {{-319, -2, -315, 2}, cursor_direction::left, 1, {-319, -2, -315, 2}},
        {{-317, -2, -313, 2}, cursor_direction::left, 4, {-319, -2, -315, 2}},
        {{315, -2, 319, 2}, cursor_direction::right, 4, {315, -2, 319, 2}},
        {{-2, -224, 2, -220}, cursor_direction::up, 1, {-2, -224, 2, -220}},
        {{-2, -222, 2, -218}, cursor_direction::up, 4, {-2, -224, 2, -220}},
        {{-2, 220, 2, 224}, cursor_direction::down, 1, {-2, 220, 2, 224}},
        {{-2, 219, 2, 223}, cursor_direction::down, 4, {-2, 220, 2, 224}},
        {{-2, 219, 2, 223}, cursor_direction::down, 1, {-2, 220, 2, 224}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.before.left << "," << c.before.top << " by " << c.step);
        state.cursor_box = c.before;
        state.last_move_time = c.step == 4 ? calendar_seconds() : calendar_seconds() - 1;
        move_cursor(c.direction);
        EXPECT_TRUE(same_box(state.cursor_box, c.after))
            << state.cursor_box.left << "," << state.cursor_box.top << "," << state.cursor_box.right << ","
            << state.cursor_box.bottom;
    }
}

TEST_F(keys_test, moving_erases_the_cursor_at_its_old_place) {
    state.cursor_box = {-2, -2, 2, 2};
    set_color(12);
    draw_ellipse(ellipse_outline, -2, -2, 2, 2);
    set_color(3);
    ASSERT_GT(count_pixels(12), 0);
    move_cursor(cursor_direction::left);
    EXPECT_EQ(count_pixels(12), 0);
    EXPECT_EQ(set_color(0), 3);
}

TEST_F(keys_test, each_key_sets_its_mode_and_stays_or_redraws) {
    const auto stay = key_outcome::stay, redraw = key_outcome::redraw;
    struct {
        const char* key;
        int ascii, scan;
        const char* mode_before;
        const char* mode_after;
        key_outcome then;
        bool clears;
        const char* answers = "";  // the keys the key's own routine reads
    } cases[] = {
        {"Up", 0, 72, "node", "node", stay, false},
        {"Space", 32, 57, "", " hold", redraw, true},
        {"Space", 32, 57, "node hold", "node hold", redraw, true},
        {"PgUp", 0, 73, "node", "nodehold", redraw, true},
        {"PgDn", 0, 81, "", "hold", redraw, true},
        {"Home", 0, 71, "BBS", "BBShold", redraw, true},
        {"g", 103, 34, "", "hold", stay, false},
        {"G", 71, 34, "YCCC", "YCCChold", stay, false},
        {"Ctrl+G", 7, 34, "", "hold", stay, false},
        {"+", 43, 13, "node", "", redraw, true},
        {"-", 45, 12, "node", "", redraw, true},
        {"y", 121, 21, "", "YCCC", redraw, true},
        {"Y", 89, 21, "", "YCCC", redraw, true},
        {"s", 115, 31, "", "switch", redraw, true},
        {"S", 83, 31, "", "switch", redraw, true},
        {"l", 108, 38, "node", "lighthouse", redraw, true},
        {"L", 76, 38, "", "", redraw, false},
        {"L", 76, 38, "YCCC", "YCCC", redraw, false},
        {"L", 76, 38, "lighthouse", "lighthouse", redraw, false},
        {"L", 76, 38, "node", "node LANs", redraw, true},
        {"L", 76, 38, "node hold", "node LANs", redraw, true},
        {"L", 76, 38, "switch", "switch LANs", redraw, true},
        {"L", 76, 38, "BBS", "BBS LANs", redraw, true},
        {"i", 105, 23, "node", "node", redraw, false, "key Return\nkey x\n"},  // an empty call is refused
        {"b", 98, 48, "", "BBS", redraw, true},
        {"B", 66, 48, "", "BBS", redraw, true},
        {"c", 99, 46, "node", "nodehold", redraw, true},
        {"d", 100, 32, "", "DELTA", redraw, true},
        {"h", 104, 35, "node", "node", stay, false},
        {"f", 102, 33, "node", "node", redraw, true, "key Space\n"},
        {"n", 110, 49, "", "node", redraw, true},
        {"N", 78, 49, "", "node", redraw, true},
        {"m", 109, 50, "node", "node", redraw, true},
        {"p", 112, 25, "node", "node", redraw, true},
        {"r", 114, 19, "node", "node", redraw, true},
        {"?", 63, 53, "node", "node", stay, false},
        {"Return", 13, 28, "node", "everything", redraw, true},
        {"F1", 0, 59, "node", "node", redraw, false},
        {"Tab", 9, 15, "node", "node", redraw, false},
        {"Ctrl+Y", 25, 21, "node", "node", redraw, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " in mode \"" << c.mode_before << "\"");
        clear_screen(0);
        set_color(5);
        move_to(-319, -39);
        line_to(319, -39);
        copy_text(state.filter_mode, c.mode_before);
        set_keys(c.answers);
        press(c.ascii, c.scan);
        EXPECT_STREQ(state.filter_mode, c.mode_after);
        EXPECT_EQ(outcome, c.then);
        EXPECT_EQ(count_pixels(5) == 0, c.clears);
    }
}

TEST_F(keys_test, zoom_keys_recentre_on_the_cursor_before_the_zoom_changes) {
    struct {
        const char* key;
        int scan;
        float zoom;
        int16_t out_request, in_request, pan_x, pan_y;
    } cases[] = {
        {"PgUp", 73, 1, 1, 0, 110, 96},     {"PgUp", 73, 4, 0, 0, 140, 84},
        {"PgDn", 81, 1, 0, 1, 110, 96},     {"PgDn", 81, 0.125f, 0, 0, 101, 99},
        {"Home", 71, 2, 0, 0, 120, 92},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " at zoom " << c.zoom);
        state.cursor_box = {8, -6, 12, -2};  // centre (10, -4)
        state.pan_x = state.pan_y = 100;
        state.zoom = c.zoom;
        state.zoom_in_request = state.zoom_out_request = 0;
        press(0, c.scan);
        EXPECT_EQ(outcome, key_outcome::redraw);
        EXPECT_FLOAT_EQ(state.zoom, c.zoom) << "the map load changes the zoom, not the key";
        EXPECT_EQ(state.zoom_out_request, c.out_request);
        EXPECT_EQ(state.zoom_in_request, c.in_request);
        EXPECT_EQ(state.pan_x, c.pan_x);
        EXPECT_EQ(state.pan_y, c.pan_y);
    }
}

TEST_F(keys_test, c_recentres_on_home) {
    state.home_x = -47;
    state.home_y = 50;
    state.zoom = 2;
    state.pan_x = state.pan_y = 100;
    press('C', 46);
    EXPECT_EQ(state.pan_x, 6);
    EXPECT_EQ(state.pan_y, 200);
}

TEST_F(keys_test, plus_and_minus_step_through_the_standard_channels) {
    struct {
        int key;
        int16_t index, alternate, index_after;
        const char* channel;
    } cases[] = {
        {'+', 24, 0, 0, "144.91"}, {'-', 0, 0, 24, "145.79"}, {'+', 5, 1, 6, "145.03"},
        {'-', 22, 1, 21, "145.73"}, {'+', 9, 0, 10, "145.51"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(c.key) << " at " << c.index);
        state.freq_index = c.index;
        state.freq_alternate = c.alternate;
        press(c.key, c.key == '+' ? 13 : 12);
        EXPECT_EQ(state.freq_index, c.index_after);
        EXPECT_EQ(state.freq_alternate, 0);
        EXPECT_STREQ(state.selected_freq, c.channel);
    }
}

TEST_F(keys_test, return_m_p_and_r_change_their_fields) {
    press(13, 28);
    EXPECT_STREQ(state.selected_freq, "14");

    state.pan_x = state.pan_y = 5;
    press('m', 50);
    EXPECT_EQ(state.pan_x, 639);
    EXPECT_EQ(state.pan_y, 479);

    press('p', 25);
    EXPECT_EQ(state.coverage_circles_on, 1);
    press('P', 25);
    EXPECT_EQ(state.coverage_circles_on, 0);

    press('R', 19);
    EXPECT_EQ(state.range_circles_on, 1);
}

TEST_F(keys_test, escape_ends_the_program_with_code_0_or_1_after_a_sort_it_could_not_do) {
    struct {
        int16_t modified;
        bool list;  // whether the list is there to be sorted
        int code;
    } cases[] = {{0, false, 0}, {1, false, 1}, {1, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "modified " << c.modified << ", list " << c.list);
        copy_text(state.server_path, "twometer.pln");
        if (c.list) write_file("twometer.pln", "145.05 C x unk\n144.93 A x unk\n");
        state.list_modified = c.modified;
        testing::internal::CaptureStderr();
        try {
            press(27, 1);
            ADD_FAILURE() << "the program went on";
        } catch (const program_exit& e) {
            EXPECT_EQ(e.code, c.code);
        }
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("Cannot sort twometer.pln") != std::string::npos, c.code == 1) << said;
        if (c.list) {
            EXPECT_EQ(read_file("twometer.pln"), "144.93 A x unk\n145.05 C x unk\n");
        }
    }
}

TEST_F(keys_test, every_key_ends_delta_and_the_range_circles) {
    copy_text(state.filter_mode, "DELTA");
    state.range_circles_on = 1;
    state.cursor_box = {-2, -2, 2, 2};
    set_keys("key Up\nkey F1\n");
    state.last_move_time = calendar_seconds() - 1;
    run_key_loop();
    EXPECT_STREQ(state.filter_mode, "");
    EXPECT_EQ(state.range_circles_on, 0);
    EXPECT_EQ(state.cursor_box.top, -3) << "Up stayed in the loop; F1 ended it";
}

TEST_F(keys_test, the_first_refresh_after_return_shows_all_and_the_next_the_channel) {
    write_small_map();
    set_keys("key Return\nsnap all\nkey Up\n");
    try {
        run_redraw_cycle();
    } catch (const program_exit& e) {
        EXPECT_EQ(e.code, 3) << "the cycle ends only when the keys are used up";
    }
    std::string all = read_file("all.txt");
    EXPECT_NE(all.substr(0, all.find('\n')).find("(ALL)"), std::string::npos);
    EXPECT_NE(screen_row(1).find("144.91 Mhz"), std::string::npos);
    EXPECT_STREQ(state.selected_freq, "14");
    EXPECT_STREQ(state.filter_mode, "");
    EXPECT_EQ(screen_row(8), std::string(14, ' ') + "Town") << "the view centred on home";
}

TEST_F(keys_test, each_pass_draws_the_map_and_a_lan_pass_writes_link_lst_whole) {
    write_small_map();
    state.link_file = tmpfile();
    fputs("from an earlier pass\n", state.link_file);
    redraw_pass();
    EXPECT_EQ(count_pixels(14), 101);
    copy_text(state.filter_mode, "node LANs");
    redraw_pass();
    fflush(state.link_file);
    rewind(state.link_file);
    char text[40] = "";
    EXPECT_EQ(fread(text, 1, sizeof text - 1, state.link_file), 3u);
    EXPECT_STREQ(text, "EOF");
}

}  // namespace
