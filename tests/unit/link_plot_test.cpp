// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/text.h"
#include "platform/graphics.h"
#include "servers/display_filter.h"
#include "servers/link_plot.h"
#include "test_support.h"

namespace {

// The projection example: FN42li's centre projects to (-47, 50), FN42ab's to
// (-230, 108) and FN42ac's to (-230, 100).
struct link_plot_test : viewer_test {
    void SetUp() override {
        viewer_test::SetUp();
        use_example_map_header();
        copy_text(state.filter_mode, "node LANs");
        state.link_file = fopen("link.lst", "w+");
    }
    // Runs the server pass and the link plot over these records (kind, location).
    std::string plot(const std::vector<std::pair<std::string, std::string>>& records) {
        state.server_string_count = 0;
        for (const auto& [kind, location] : records) {
            int i = state.server_string_count;
            copy_text(state.server_table[i], "145.01");
            copy_text(state.server_table[i + 1], kind.c_str());
            copy_text(state.server_table[i + 2], "x");
            copy_text(state.server_table[i + 3], location.c_str());
            state.server_string_count += 4;
        }
        rewind(state.link_file);
        draw_servers();
        plot_links();
        return read_file("lplot.lst");
    }
};

const char* const header = "New plot - node LANs\n";

TEST_F(link_plot_test, without_linked_records_only_the_header_and_the_marker_are_written) {
    EXPECT_EQ(plot({{"A1node", "[FN42li]"}}), header);
    fflush(state.link_file);
    EXPECT_EQ(read_file("link.lst"), "EOF");
}

TEST_F(link_plot_test, a_shared_entry_is_drawn_and_reported_from_both_sides) {
    EXPECT_EQ(plot({{"A1node", "[FN42li]~R12~"}, {"B1node", "[FN42ab]~R12~"}}),
              std::string(header) +
                  "145.01 A1node x [FN42li]~R12~\n"
                  "\tR12 R12 -47/50 -230/108 12 [FN42ab]~R12~\n"
                  "145.01 B1node x [FN42ab]~R12~\n"
                  "\tR12 R12 -230/108 -47/50 12 [FN42li]~R12~\n");
    // the line between them, in the entry's colour, over the symbols drawn before
    EXPECT_EQ(pixel(319 - 47, 239 + 50), 12);
    EXPECT_EQ(pixel(319 - 230, 239 + 108), 12);
    EXPECT_EQ(pixel(319 - 138, 239 + 79), 12);
}

TEST_F(link_plot_test, entries_match_exactly_or_by_the_r_rule_in_one_direction) {
    struct {
        const char* a;
        const char* b;
        const char* a_links;  // report lines under A
        const char* b_links;  // report lines under B
    } cases[] = {
        {"~R12~", "~R12A~", "\tR12 R12A -47/50 -230/108 12 [FN42ab]~R12A~\n", ""},
        {"~R1~", "~R1A~", "", ""},
        {"~S12~", "~S12A~", "", ""},
        {"~X~", "~X,X~", "\tX X -47/50 -230/108 13 [FN42ab]~X,X~\n\tX X -47/50 -230/108 13 [FN42ab]~X,X~\n",
         "\tX X -230/108 -47/50 13 [FN42li]~X~\n\tX X -230/108 -47/50 13 [FN42li]~X~\n"},
        {"~~", "~~", "\t  -47/50 -230/108 1 [FN42ab]~~\n", "\t  -230/108 -47/50 1 [FN42li]~~\n"},
        {"~a,2,~", "~2~", "\t2 2 -47/50 -230/108 6 [FN42ab]~2~\n", "\t2 2 -230/108 -47/50 6 [FN42li]~a,2,~\n"},
        // partner entries count with their first 15 characters only
        {"~ABCDEFGHIJKLMNOP~", "~ABCDEFGHIJKLMNOP~", "", ""},
        {"~ABCDEFGHIJKLMNOP~", "~ABCDEFGHIJKLMNO~", "",
         "\tABCDEFGHIJKLMNO ABCDEFGHIJKLMNO -230/108 -47/50 15 [FN42li]~ABCDEFGHIJKLMNOP~\n"},
        // the list ends at the second "~", or at the end of the word
        {"~Q~more", "~Q", "\tQ Q -47/50 -230/108 13 [FN42ab]~Q\n", "\tQ Q -230/108 -47/50 13 [FN42li]~Q~more\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " with " + c.b);
        std::string a = std::string("[FN42li]") + c.a, b = std::string("[FN42ab]") + c.b;
        EXPECT_EQ(plot({{"A1node", a}, {"B1node", b}}), std::string(header) + "145.01 A1node x " + a + "\n" +
                                                               c.a_links + "145.01 B1node x " + b + "\n" + c.b_links);
    }
}

TEST_F(link_plot_test, links_follow_the_partners_in_file_order) {
    EXPECT_EQ(plot({{"A1node", "[FN42li]~R12,K~"}, {"B1node", "[FN42ab]~K,R12B~"}, {"C1node", "[FN42ac]~R12C,R12~"}}),
              std::string(header) +
                  "145.01 A1node x [FN42li]~R12,K~\n"
                  "\tR12 R12B -47/50 -230/108 12 [FN42ab]~K,R12B~\n"
                  "\tR12 R12C -47/50 -230/100 12 [FN42ac]~R12C,R12~\n"
                  "\tR12 R12 -47/50 -230/100 12 [FN42ac]~R12C,R12~\n"
                  "\tK K -47/50 -230/108 12 [FN42ab]~K,R12B~\n"
                  "145.01 B1node x [FN42ab]~K,R12B~\n"
                  "\tK K -230/108 -47/50 12 [FN42li]~R12,K~\n"
                  "145.01 C1node x [FN42ac]~R12C,R12~\n"
                  "\tR12 R12 -230/100 -47/50 12 [FN42li]~R12,K~\n"
                  "\tR12 R12B -230/100 -230/108 12 [FN42ab]~K,R12B~\n");
}

TEST_F(link_plot_test, records_without_a_grid_square_take_part_in_no_link) {
    EXPECT_EQ(plot({{"A1node", "[FN42li]~R1~"}, {"B1node", "<4230.5/07110.5>~R1~"}, {"C1node", "~R1~[FN4"}}),
              std::string(header) +
                  "145.01 A1node x [FN42li]~R1~\n"
                  "145.01 B1node x <4230.5/07110.5>~R1~\n"
                  "145.01 C1node x ~R1~[FN4\n");
}

TEST_F(link_plot_test, identical_record_lines_are_not_linked_to_each_other) {
    EXPECT_EQ(plot({{"A1node", "[FN42li]~R1~"}, {"A1node", "[FN42li]~R1~"}}),
              std::string(header) + "145.01 A1node x [FN42li]~R1~\n145.01 A1node x [FN42li]~R1~\n");
}

TEST_F(link_plot_test, a_shorter_pass_leaves_nothing_of_the_longer_one_before_it) {
    plot({{"A1node", "[FN42li]~R1~"}, {"B1node", "[FN42ab]~R2~"}, {"C1node", "[FN42ac]~R1~"}});
    EXPECT_EQ(plot({{"B1node", "[FN42ab]~R1~"}}), std::string(header) + "145.01 B1node x [FN42ab]~R1~\n");
    fflush(state.link_file);
    EXPECT_EQ(read_file("link.lst"), "145.01 B1node x [FN42ab]~R1~\nEOF");
}

TEST_F(link_plot_test, the_drawing_colour_stays_at_the_last_link) {
    set_color(3);
    plot({{"A1node", "[FN42li]~b~"}, {"B1node", "[FN42ab]~b~"}});
    EXPECT_EQ(set_color(3), 10);
}

TEST_F(link_plot_test, link_colours_come_from_the_first_letter_or_the_number) {
    struct {
        const char* entry;
        int colour;
    } cases[] = {
        {"A", 15}, {"H", 15}, {"V", 15}, {"B", 14}, {"W", 14}, {"C", 13}, {"X", 13}, {"R12", 12}, {"D", 12},
        {"E", 11}, {"Z", 11}, {"F", 10}, {"T", 10}, {"G", 9},  {"U", 9},  {"a", 11}, {"v", 11}, {"b", 10},
        {"c", 9},  {"d", 15}, {"y", 15}, {"e", 14}, {"z", 14}, {"f", 13}, {"t", 13}, {"g", 12}, {"u", 12},
        {"1", 7},  {"2", 6},  {"3", 5},  {"4", 4},  {"5", 3},  {"6", 2},  {"7", 1},  {"8", 7},  {"9", 6},
        {"10", 5}, {"0", 1},  {"", 1},   {"145.01", 3}, {"-5", 6}, {"~x", 1}, {"0x10", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(link_colour(c.entry), c.colour);
    }
    for (const char* huge : {"1e300", "-1e300", "99999999999"}) {
        SCOPED_TRACE(huge);
        EXPECT_GE(link_colour(huge), 1);
        EXPECT_LE(link_colour(huge), 7);
    }
}

}  // namespace
