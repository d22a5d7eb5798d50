// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "core/text.h"
#include "platform/graphics.h"
#include "servers/query.h"
#include "test_support.h"

namespace {

struct query_test : program_test {
    void SetUp() override {
        program_test::SetUp();
        copy_text(state.cursor_grid, "fn42li");
    }
    void add(const char* channel, const char* kind, const char* name, const char* location) {
        int i = state.server_string_count;
        copy_text(state.server_table[i], channel);
        copy_text(state.server_table[i + 1], kind);
        copy_text(state.server_table[i + 2], name);
        copy_text(state.server_table[i + 3], location);
        state.server_string_count += 4;
    }
};

TEST_F(query_test, an_empty_square_says_so_under_the_header) {
    add("145.01", "K1", "x", "[FN42ab]");
    position_query();
    EXPECT_EQ(screen_row(2), "Servers at this position;");
    EXPECT_EQ(screen_row(3), "No servers at this position.");
    EXPECT_EQ(state.query_line_count, 0);
}

TEST_F(query_test, servers_of_the_square_are_listed_in_file_order) {
    // 42 21 N, 71 03 W lies in FN42li; 42 30.5 N, 71 10.5 W does not.
    add("145.01", "K1", "Lower", "[fn42li]{20/60}");
    add("145.03", "K2", "Other", "[FN42ab]");
    add("145.05", "K3", "Degrees", "<4221.0/07103.0>");
    add("146.52", "K4", "HighBand", "<4221.0/07103.0>");
    add("unk", "K5", "NoChannel", "<4221.0/07103.0>");
    add("145.07", "K6", "Outside", "<4230.5/07110.5>");
    add("144.00", "K7", "BandEdge", "<4221.0/07103.0>");
    position_query();
    EXPECT_EQ(screen_row(3), "145.01 K1 Lower [FN42LI]{20/60}");
    EXPECT_EQ(screen_row(4), "145.05 K3 Degrees <4221.0/07103.0>");
    EXPECT_EQ(screen_row(5), "");
    EXPECT_EQ(state.query_line_count, 2);
    // the comparison leaves the location fields and the cursor's square upper case
    EXPECT_STREQ(state.server_table[3], "[FN42LI]{20/60}");
    EXPECT_STREQ(state.cursor_grid, "FN42LI");
}

TEST_F(query_test, east_of_greenwich_both_location_forms_are_found) {
    // Utrecht, 52 05.4 N 5 07.2 E, lies in JO22nc; 5 07.2 W would be in IO92.
    copy_text(state.cursor_grid, "jo22nc");
    add("144.93", "PI1UTR", "Utrecht", "[JO22nc]");
    add("144.93", "PI2UTR", "Utrecht", "<5205.4/-0507.2>");
    add("144.93", "PI3WST", "Wales", "<5205.4/00507.2>");
    position_query();
    EXPECT_EQ(screen_row(3), "144.93 PI1UTR Utrecht [JO22NC]");
    EXPECT_EQ(screen_row(4), "144.93 PI2UTR Utrecht <5205.4/-0507.2>");
    EXPECT_EQ(state.query_line_count, 2);
}

TEST_F(query_test, the_next_query_blanks_the_previous_list_and_its_header) {
    for (int i = 0; i < 3; ++i) add("145.01", "K1", "x", "[FN42li]");
    position_query();
    ASSERT_EQ(state.query_line_count, 3);
    state.server_string_count = 0;
    set_text_position(7, 1);
    out_text("row 7 stays");
    position_query();
    EXPECT_EQ(screen_row(2), "Servers at this position;");
    EXPECT_EQ(screen_row(3), "No servers at this position.");
    for (int row = 4; row <= 6; ++row) EXPECT_EQ(screen_row(row), "") << row;
    EXPECT_EQ(screen_row(7), "row 7 stays");
}

TEST_F(query_test, a_long_server_line_runs_on_unpadded) {
    std::string name(34, 'n');
    add("145.01", std::string(34, 'k').c_str(), name.c_str(), "[FN42li]");
    position_query();
    EXPECT_EQ(screen_row(3), "145.01 " + std::string(34, 'k') + " " + name + " [FN");
    EXPECT_EQ(screen_row(4), "42LI]");
    EXPECT_EQ(state.query_line_count, 1);
}

TEST_F(query_test, short_lines_are_padded_to_75_columns) {
    set_text_position(3, 1);
    out_text(std::string(80, '#').c_str());
    add("145.01", "K1", "x", "[FN42li]");
    position_query();
    EXPECT_EQ(screen_row(3), "145.01 K1 x [FN42LI]" + std::string(55, ' ') + "#####");
}

}  // namespace
