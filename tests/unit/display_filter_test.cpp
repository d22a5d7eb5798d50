// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/state.h"
#include "core/text.h"
#include "platform/graphics.h"
#include "servers/display_filter.h"
#include "test_support.h"

namespace {

struct display_filter_test : viewer_test {
    void SetUp() override {
        viewer_test::SetUp();
        use_example_map_header();
        copy_text(state.selected_freq, "145.01");
    }
    void set_record(int record, const char* channel, const char* kind, const char* name, const char* location) {
        copy_text(state.server_table[4 * record], channel);
        copy_text(state.server_table[4 * record + 1], kind);
        copy_text(state.server_table[4 * record + 2], name);
        copy_text(state.server_table[4 * record + 3], location);
        if (state.server_string_count < 4 * record + 4) state.server_string_count = 4 * record + 4;
    }
    std::string link_lines() { return std::string(state.link_lines, state.link_lines_length); }
};

const char* choice_name(server_choice c) {
    return c == server_skip ? "skip" : c == server_show ? "show" : "show and link";
}

TEST_F(display_filter_test, each_mode_selects_by_its_row) {
    struct {
        const char* mode;
        const char* channel;
        const char* kind;
        const char* name;
        const char* location;
        server_choice expected;
    } cases[] = {
        // channel modes
        {"", "145.01", "W1A", "x", "unk", server_show},
        {"", "145.010", "W1A", "x", "unk", server_show},
        {"", "145.03", "W1A", "x", "unk", server_skip},
        {"hold", "145.01", "W1Anode", "x", "unk", server_show},
        {"everything", "145.01", "W1A", "x", "unk", server_show},
        // DELTA: the channel and its neighbours (145.00 and 145.02 for 145.01)
        {"DELTA", "145.00", "W1A", "x", "unk", server_show},
        {"DELTA", "145.02", "W1A", "x", "unk", server_show},
        {"DELTA", "145.03", "W1A", "x", "unk", server_skip},
        // kinds: only field 2 counts
        {"YCCC", "147.00", "K1YCCC", "x", "unk", server_show},
        {"YCCC", "145.01", "K1", "YCCC", "unk", server_skip},
        {"switch", "145.03", "K1~", "x", "unk", server_show},
        {"switch", "145.01", "IPK1", "x", "unk", server_skip},
        {"node", "145.03", "K1node", "x", "unk", server_show},
        {"node hold", "145.03", "K1node", "x", "unk", server_show},
        {"node", "145.01", "K1", "x", "unk", server_skip},
        {"lighthouse", "145.03", "K1LH", "x", "unk", server_show},
        {"lighthouse", "145.01", "K1node", "x", "unk", server_skip},
        // BBS: none of the other marks, and no leading "sw" in any case
        {"BBS", "145.03", "W1BBS", "x", "unk", server_show},
        {"BBS", "145.03", "IPgate", "x", "unk", server_show},
        {"BBS", "145.03", "W1sw", "x", "unk", server_show},
        {"BBS", "145.03", "SWx", "x", "unk", server_skip},
        {"BBS", "145.03", "Swx", "x", "unk", server_skip},
        {"BBS", "145.03", "swx", "x", "unk", server_skip},
        {"BBS", "145.03", "W1LH", "x", "unk", server_skip},
        {"BBS", "145.03", "ampr", "x", "unk", server_skip},
        {"BBS", "145.03", "W1node", "x", "unk", server_skip},
        {"BBS", "145.03", "W1YCCC", "x", "unk", server_skip},
        {"BBS", "145.03", "W1~", "x", "unk", server_skip},
        // LAN modes: linked when the location carries a link list
        {"switch LANs", "145.03", "K1~", "x", "[FN42ab]~R1~", server_show_and_link},
        {"switch LANs", "145.03", "IPgate", "x", "[FN42ab]~R1~", server_show_and_link},
        {"switch LANs", "145.03", "ipgate", "x", "[FN42ab]~R1~", server_skip},
        {"switch LANs", "145.03", "gateIP", "x", "[FN42ab]~R1~", server_skip},
        {"switch LANs", "145.03", "K1~", "x", "[FN42ab]", server_show},
        {"node LANs", "145.03", "K1node", "x", "[FN42ab]~R1~", server_show_and_link},
        {"node LANs", "145.03", "K1node", "<APRS>", "[FN42ab]~R1~", server_skip},
        {"node LANs", "145.03", "K1node", "x", "[FN42ab](KA~R1~", server_skip},
        {"node LANs", "145.03", "K1node", "x", "[FN42ab]", server_show},
        {"BBS LANs", "145.03", "W1BBS", "x", "[FN42ab]~R1~", server_show_and_link},
        {"BBS LANs", "145.03", "swx", "x", "[FN42ab]~R1~", server_skip},
        {"BBS LANs hold", "145.03", "W1BBS", "x", "[FN42ab]", server_show},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " / " + c.channel + " " + c.kind + " " + c.name + " " + c.location);
        copy_text(state.filter_mode, c.mode);
        set_record(0, c.channel, c.kind, c.name, c.location);
        draw_servers();  // works out the DELTA neighbours
        EXPECT_STREQ(choice_name(select_server(0)), choice_name(c.expected));
    }
}

TEST_F(display_filter_test, delta_neighbours_are_ten_kilohertz_away_and_empty_otherwise) {
    struct {
        const char* channel;
        const char* low;
        const char* high;
    } cases[] = {{"144.91", "144.90", "144.92"}, {"145.01", "145.00", "145.02"}, {"145.79", "145.78", "145.80"},
                 {"145.52", "145.51", "145.53"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        copy_text(state.filter_mode, "DELTA");
        copy_text(state.selected_freq, c.channel);
        draw_servers();
        EXPECT_STREQ(state.delta_low_text, c.low);
        EXPECT_STREQ(state.delta_high_text, c.high);
        copy_text(state.filter_mode, "node");
        draw_servers();
        EXPECT_STREQ(state.delta_low_text, "");
        EXPECT_STREQ(state.delta_high_text, "");
    }
}

TEST_F(display_filter_test, lan_modes_write_the_linked_records_in_table_order) {
    state.link_file = fopen("link.lst", "w+");
    set_record(0, "145.01", "A1node", "Alpha", "[FN42ab]~R1,R2~");
    set_record(1, "145.03", "B1node", "Bravo", "[FN42ac]");
    set_record(2, "145.05", "C1", "Charlie", "[FN42ad]~R1~");
    set_record(3, "145.07", "D1node", "Delta", "<4230.5/07110.5>~R2~");
    copy_text(state.filter_mode, "node LANs");
    draw_servers();
    EXPECT_EQ(link_lines(),
              "145.01 A1node Alpha [FN42ab]~R1,R2~\n"
              "145.07 D1node Delta <4230.5/07110.5>~R2~\n");

    // Modes other than the LAN ones keep nothing, and the file is the link plot's to write.
    copy_text(state.filter_mode, "node");
    draw_servers();
    EXPECT_EQ(link_lines(), "");
    fflush(state.link_file);
    EXPECT_EQ(read_file("link.lst"), "");
}

TEST_F(display_filter_test, only_the_shown_records_are_drawn) {
    // FN42li projects to (-47, 50), label at row 18, column 37; FN42ab to (-230, 108),
    // label at row 21, column 14.
    set_record(0, "145.01", "A1", "Alpha", "[FN42li]");
    set_record(1, "145.03", "B1", "Bravo", "[FN42ab]");
    draw_servers();
    EXPECT_EQ(screen_row(18), std::string(36, ' ') + "A1");
    EXPECT_EQ(screen_row(21), "");
    EXPECT_EQ(pixel(319 - 47 - 4, 239 + 50 - 4), 14);
    EXPECT_EQ(pixel(319 - 230 - 4, 239 + 108 - 4), 0);

    state.server_string_count = 0;
    clear_screen(0);
    draw_servers();
    EXPECT_EQ(count_pixels(0), 640 * 480);
}

}  // namespace
