// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "screens/help.h"
#include "core/state.h"
#include "platform/graphics.h"
#include "test_support.h"

namespace {

// The help window spans screen rows 1 to 28 and columns 4 to 80; its first text starts
// at the window's column 4, screen column 7, as the position is given in the window.
class help_test : public viewer_test {};

const std::string closing = std::string(21, ' ') + "Type SPACE to redraw map.";

std::string blanks(size_t n) { return std::string(n, ' '); }

TEST_F(help_test, lines_are_shown_in_rows_of_75_and_long_lines_in_pieces_of_74) {
    const std::string line73(73, 'a'), line74(74, 'b'), line80 = std::string(74, 'c') + "dddddd";
    write_file("trelmo.hlp", "first\n" + line73 + "\n" + line74 + "\r\n" + line80 + "\nno line end");
    show_help();
    EXPECT_EQ(screen_row(1), blanks(6) + "first");
    EXPECT_EQ(screen_row(2), "") << "the first row, 75 wide from window column 4, wraps by one blank";
    EXPECT_EQ(screen_row(3), blanks(3) + line73);
    EXPECT_EQ(screen_row(4), blanks(3) + line74) << "the piece of 74 and its two blanks";
    EXPECT_EQ(screen_row(5), "") << "the rest of the 74-character line: a row of blanks";
    EXPECT_EQ(screen_row(6), blanks(3) + std::string(74, 'c') + "  d");
    EXPECT_EQ(screen_row(7), blanks(3) + "ddddd");
    EXPECT_EQ(screen_row(8), blanks(3) + closing);
    EXPECT_EQ(screen_row_colours(3), "..." + std::string(73, 'd'));
    EXPECT_EQ(screen_row_colours(8).substr(24, 4), "ffff") << "the closing line in the text colour of before";
    for (int row = 9; row <= 30; ++row) EXPECT_EQ(screen_row(row), "") << row;
}

TEST_F(help_test, an_empty_file_shows_only_the_closing_line) {
    write_file("trelmo.hlp", "");
    show_help();
    EXPECT_EQ(screen_row(1), blanks(6) + closing);
}

TEST_F(help_test, a_missing_file_is_reported_on_the_window_s_last_row) {
    show_help();
    EXPECT_EQ(screen_row(28), blanks(3) + "trelmo.hlp file cannot be found");
    for (int row = 1; row <= 27; ++row) EXPECT_EQ(screen_row(row), "") << row;
}

TEST_F(help_test, a_long_file_scrolls_the_window_and_the_full_window_comes_back) {
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
    write_file("trelmo.hlp", text);
    show_help();
    EXPECT_EQ(screen_row(28), blanks(3) + closing);
    EXPECT_EQ(screen_row(27), blanks(3) + "line 40");
    EXPECT_EQ(screen_row(1), blanks(3) + "line 14");
    EXPECT_EQ(screen_row(29), "");

    set_text_position(30, 80);
    out_text("X");
    EXPECT_EQ(screen_row(30), blanks(79) + "X");
}

TEST_F(help_test, the_file_is_read_afresh_at_every_call) {
    write_file("trelmo.hlp", "old text\n");
    show_help();
    remove("trelmo.hlp");
    write_file("TRELMO.HLP", "new text\n");  // found whatever the letter case
    clear_screen(0);
    show_help();
    EXPECT_EQ(screen_row(1), blanks(6) + "new text");
}

}  // namespace
