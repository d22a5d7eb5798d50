// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "core/text.h"
#include "files/server_list.h"
#include "platform/graphics.h"
#include "screens/frequency_screen.h"
#include "test_support.h"

namespace {

struct frequency_screen_test : viewer_test {
    // Runs the screen until the script's last key, which must leave it.
    void run(const std::string& keys) {
        set_keys(keys);
        frequency_screen();
    }
    // Shows the screen and stops at the first wait for a key, with the table drawn.
    void show() {
        set_keys("");
        EXPECT_THROW(frequency_screen(), program_exit);
    }
};

TEST_F(frequency_screen_test, the_table_is_laid_out_in_its_cells) {
    write_file("twometer.pln",
               "145.01 A1node x unk\n145.01 B1 x unk\n145.78 YCCC1 x unk\n145.55 Bnode x unk\n145.79 C1 x unk\n");
    load_servers();
    show();
    EXPECT_EQ(screen_row(1), "");
    EXPECT_EQ(screen_row(2), "");
    EXPECT_EQ(screen_row(3), "                    PACKET FREQUENCIES and LOCAL USE");
    EXPECT_EQ(screen_row(4), "    ------Standard Frequencies-------    -----Alternate Frequencies--------");
    EXPECT_EQ(screen_row(5), "   " + std::string(75, '*'));
    EXPECT_EQ(screen_row(6), "   <144.91> nothing   144.93   nothing   144.92   nothing   144.94   nothing");
    EXPECT_EQ(screen_row(8), "    144.99  nothing   145.01   NB        145.00   nothing   145.02   nothing");
    EXPECT_EQ(screen_row(12), "    145.55  MIR/SAREX 145.57   nothing   145.58   nothing   145.60   nothing");
    EXPECT_EQ(screen_row(17), "    145.75  nothing   145.77   nothing   145.78   Y");
    EXPECT_EQ(screen_row(18), "    145.79  APRS");
    EXPECT_EQ(screen_row(19), "                 B = BBS  N = node  S = switch  Y = YCCC");
    EXPECT_EQ(screen_row(20), "   " + std::string(75, '*'));
    EXPECT_EQ(screen_row(21), "    Type SPACE to (re)draw map - Arrows to select frequency - RETURN to accept");

    EXPECT_EQ(screen_row_colours(5), "..." + std::string(75, 'd'));
    EXPECT_EQ(screen_row_colours(6), "...eeeeeeee.ddddddd...dddddd...ddddddd...dddddd...ddddddd...dddddd...ddddddd");
    EXPECT_EQ(screen_row_colours(21).substr(0, 9), "....ffff.");
}

TEST_F(frequency_screen_test, arrows_move_the_channel_across_both_tables) {
    struct {
        int index, alternate;
        const char* key;
        int new_index, new_alternate;
        const char* channel;
    } cases[] = {
        {0, 0, "Up", 24, 0, "145.79"},     {1, 0, "Up", 24, 0, "145.79"},    {23, 0, "Down", 0, 0, "144.91"},
        {24, 0, "Down", 0, 0, "144.91"},   {4, 0, "Down", 6, 0, "145.03"},   {0, 1, "Up", 22, 1, "145.78"},
        {21, 1, "Down", 0, 1, "144.92"},   {22, 1, "Down", 0, 1, "144.92"},  {0, 0, "Right", 1, 0, "144.93"},
        {1, 0, "Right", 0, 1, "144.92"},   {0, 1, "Left", 1, 0, "144.93"},   {2, 0, "Left", 1, 0, "144.93"},
        {1, 1, "Right", 2, 1, "144.96"},   {1, 1, "Left", 0, 1, "144.92"},   {0, 0, "Left", 0, 0, "144.91"},
        {24, 0, "Right", 24, 0, "145.79"}, {22, 1, "Right", 22, 1, "145.78"}, {23, 0, "Right", 22, 1, "145.78"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.alternate ? " alternate " : " standard ") + c.key);
        state.freq_index = static_cast<int16_t>(c.index);
        state.freq_alternate = static_cast<int16_t>(c.alternate);
        run(std::string("key ") + c.key + "\nkey Space\n");
        EXPECT_EQ(state.freq_index, c.new_index);
        EXPECT_EQ(state.freq_alternate, c.new_alternate);
        EXPECT_STREQ(state.selected_freq, c.channel);
    }
}

TEST_F(frequency_screen_test, the_highlight_follows_the_channel) {
    set_keys("key Right\nkey Right\nkey Down\n");
    EXPECT_THROW(frequency_screen(), program_exit);
    EXPECT_EQ(screen_row(6), "    144.91  nothing   144.93   nothing   144.92   nothing   144.94   nothing");
    EXPECT_EQ(screen_row(7), "    144.95  nothing   144.97   nothing  <144.96>  nothing   144.98   nothing");
    EXPECT_EQ(screen_row_colours(7).substr(40, 9), "eeeeeeee.");
    EXPECT_EQ(screen_row_colours(6).substr(40, 9), ".dddddd..");
    EXPECT_STREQ(state.selected_freq, "144.96");
}

TEST_F(frequency_screen_test, only_return_empties_the_display_mode) {
    struct {
        const char* key;
        const char* mode;
    } cases[] = {{"Return", ""}, {"Space", "node"}, {"Escape", "node"}, {"x", "node"},
                 {"PgUp", "node"},   {"PgDn", "node"},  {"F1", "node"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        copy_text(state.filter_mode, "node");
        state.freq_index = 3;
        std::string channel = state.selected_freq;
        run(std::string("key ") + c.key + "\n");
        EXPECT_STREQ(state.filter_mode, c.mode);
        EXPECT_EQ(state.freq_index, 3);
        EXPECT_EQ(state.selected_freq, channel);
    }
}

TEST_F(frequency_screen_test, leaving_clears_the_screen_and_restores_the_whole_text_window) {
    run("key Space\n");
    EXPECT_EQ(count_pixels(0), 640 * 480);
    set_text_position(1, 1);
    out_text("x");
    EXPECT_EQ(screen_row(1), "x");
}

}  // namespace
