// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/state.h"
#include "core/text.h"
#include "files/add_server.h"
#include "files/server_list.h"
#include "platform/graphics.h"
#include "test_support.h"

namespace {

const char* const list = "# servers\n145.03 K1 Old [FN42ab]\n";

struct add_server_test : program_test {
    void SetUp() override {
        program_test::SetUp();
        copy_text(state.selected_freq, "145.01");
        copy_text(state.cursor_grid, "fn42li");
        state.text_cols = 80;
        state.text_rows = 30;
    }
    // Answers the two questions and the confirmation (each answer typed and ended
    // by Return; an empty answer is Return alone).
    void add(const std::string& call, const std::string& name, const std::string& confirm = "y") {
        std::string keys;
        if (!call.empty()) keys += "type " + call + "\n";
        keys += "key Return\n";
        if (!name.empty()) keys += "type " + name + "\n";
        keys += "key Return\nkey " + confirm + "\n";
        set_keys(keys);
        add_server_at_cursor();
    }
};

TEST_F(add_server_test, a_confirmed_server_is_appended_and_the_list_reloaded) {
    write_file("twometer.pln", list);
    load_servers();
    set_text_position(2, 1);
    out_text("Servers at this position; as a query left it");
    add("ALIAS1 extra words", "Anytown Common");
    EXPECT_EQ(read_file("twometer.pln"), std::string(list) + "145.01 ALIAS1 Anytown [fn42li]\n");
    EXPECT_EQ(state.list_modified, 1);
    EXPECT_EQ(state.server_string_count, 8);
    EXPECT_STREQ(state.server_table[7], "[fn42li]");
    EXPECT_STREQ(state.standard_usage[5], "B");
    // the record on the top row, the question below it on a row of its own
    EXPECT_EQ(screen_row(1), "145.01 ALIAS1 Anytown [fn42li]");
    EXPECT_EQ(screen_row(2), " Is that correct? y/n: y");
}

// The program's own plan marks no channel reserved for the viewer: its APRS and
// MIR/SAREX channels take a server as any other, without a question.
TEST_F(add_server_test, the_programs_own_plan_asks_nothing_first) {
    write_file("twometer.pln", list);
    load_servers();
    std::string expected = list;
    for (const char* channel : {"145.79", "145.55"}) {
        SCOPED_TRACE(channel);
        copy_text(state.selected_freq, channel);
        add("APRS1", "Here");
        expected += std::string(channel) + " APRS1 Here [fn42li]\n";
        EXPECT_EQ(read_file("twometer.pln"), expected);
    }
}

TEST_F(add_server_test, answers_echo_right_after_their_prompt) {
    write_file("twometer.pln", list);
    set_keys("type ALIAS1\n");
    EXPECT_THROW(add_server_at_cursor(), program_exit);
    EXPECT_EQ(screen_row(1), "Enter callsign/alias for new server at this cursor position: ALIAS1");
    set_keys("type ALIAS1\nkey Return\ntype Anytown\n");
    EXPECT_THROW(add_server_at_cursor(), program_exit);
    EXPECT_EQ(screen_row(1), "Enter location name for new server: Anytown");
}

TEST_F(add_server_test, any_key_but_y_adds_nothing) {
    write_file("twometer.pln", list);
    load_servers();
    for (const char* key : {"n", "Escape", "Return"}) {
        SCOPED_TRACE(key);
        add("ALIAS1", "Anytown", key);
        EXPECT_EQ(read_file("twometer.pln"), list);
        EXPECT_EQ(state.list_modified, 0);
        EXPECT_EQ(state.server_string_count, 4);
    }
}

TEST_F(add_server_test, an_answer_that_would_break_the_list_is_refused) {
    struct {
        std::string call, name;
        const char* message;
    } cases[] = {
        {"", "Anytown", "An empty answer cannot be stored. Nothing was added; press a key."},
        {" ALIAS1", "Anytown", "An empty answer cannot be stored. Nothing was added; press a key."},
        {"ALIAS1", "", "An empty answer cannot be stored. Nothing was added; press a key."},
        {std::string(35, 'c'), "Anytown", "An answer may hold at most 34 characters. Nothing was added; press a key."},
        {"ALIAS1", std::string(35, 'n'), "An answer may hold at most 34 characters. Nothing was added; press a key."},
        {"AL{1", "Anytown", "An answer may not hold \"{\". Nothing was added; press a key."},
        {"ALIAS1", "Any{town", "An answer may not hold \"{\". Nothing was added; press a key."},
    };
    write_file("twometer.pln", list);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call + " / " + c.name);
        add(c.call, c.name, "x");  // the key that closes the message
        EXPECT_EQ(screen_row(1), c.message);
        EXPECT_EQ(read_file("twometer.pln"), list);
        EXPECT_EQ(state.list_modified, 0);
    }
}

TEST_F(add_server_test, fields_of_34_characters_fit) {
    write_file("twometer.pln", list);
    std::string call(34, 'c'), name(34, 'n');
    add(call, name);
    EXPECT_EQ(read_file("twometer.pln"), std::string(list) + "145.01 " + call + " " + name + " [fn42li]\n");
}

TEST_F(add_server_test, a_full_list_takes_no_301st_server) {
    std::string full;
    for (int i = 0; i < 300; ++i) full += "145.01 S" + std::to_string(i) + " x [FN42ab]\n";
    write_file("twometer.pln", full);
    load_servers();
    set_keys("key x\n");
    add_server_at_cursor();
    EXPECT_EQ(screen_row(1), "The list is full: 300 servers. Nothing was added; press a key.");
    EXPECT_EQ(read_file("twometer.pln"), full);
    EXPECT_EQ(state.list_modified, 0);
}

TEST_F(add_server_test, the_record_starts_a_line_of_its_own_in_the_lists_line_end_before_any_ctrl_z) {
    struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"145.03 K1 Old [FN42ab]", "145.03 K1 Old [FN42ab]\n145.01 NEW Town [fn42li]\n"},
        {"145.03 K1 Old [FN42ab]\r\n", "145.03 K1 Old [FN42ab]\r\n145.01 NEW Town [fn42li]\r\n"},
        {"145.03 K1 Old [FN42ab]\r", "145.03 K1 Old [FN42ab]\r\n145.01 NEW Town [fn42li]\n"},
        {"# dos\r\n145.03 K1 Old [FN42ab]\r", "# dos\r\n145.03 K1 Old [FN42ab]\r\n145.01 NEW Town [fn42li]\r\n"},
        {"# dos\r\n145.03 K1 Old [FN42ab]", "# dos\r\n145.03 K1 Old [FN42ab]\r\n145.01 NEW Town [fn42li]\r\n"},
        {"145.03 K1 Old [FN42ab]\r\n\x1a", "145.03 K1 Old [FN42ab]\r\n145.01 NEW Town [fn42li]\r\n\x1a"},
        {"145.03 K1 Old [FN42ab]\x1a tail", "145.03 K1 Old [FN42ab]\n145.01 NEW Town [fn42li]\n\x1a tail"},
        {"", "145.01 NEW Town [fn42li]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        write_file("twometer.pln", c.before);
        add("NEW", "Town");
        EXPECT_EQ(read_file("twometer.pln"), c.after);
        EXPECT_STREQ(state.server_table[state.server_string_count - 3], "NEW");
    }
}

TEST_F(add_server_test, a_list_gone_missing_is_made_anew_with_the_record) {
    add("NEW", "Town");
    EXPECT_EQ(read_file("twometer.pln"), "145.01 NEW Town [fn42li]\n");
    EXPECT_EQ(state.server_string_count, 4);
}

TEST_F(add_server_test, a_list_that_cannot_be_written_is_reported_and_left_alone) {
    std::filesystem::create_directory(directory + "/twometer.pln");
    add("NEW", "Town", "y\nkey x");
    EXPECT_EQ(screen_row(1), "twometer.pln: Is a directory. Nothing was added; press a key.");
    EXPECT_EQ(state.list_modified, 0);
}

TEST_F(add_server_test, a_cursor_off_the_earth_adds_nothing) {
    struct {
        float lat;
        const char* grid;
    } cases[] = {
        {-91.8f, "fa40j<"}, {-95, "f 40j5"}, {91, "fr50aa"}, {-91, "fa40aa"},  // past a pole
        {45, "fs50aa"}, {45, "fn4aaa"}, {45, "fn42ay"}, {45, "fn42"},         // no square of the Earth
    };
    write_file("twometer.pln", list);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        state.cursor_lat = c.lat;
        copy_text(state.cursor_grid, c.grid);
        set_keys("key x\n");
        add_server_at_cursor();
        EXPECT_EQ(screen_row(1), "The cursor is not on the Earth: move it back onto the map; press a key.");
        EXPECT_EQ(read_file("twometer.pln"), list);
        EXPECT_EQ(state.list_modified, 0);
    }
    state.cursor_lat = -89.99f;
    copy_text(state.cursor_grid, "fa00ax");
    add("SOUTH", "Pole");
    EXPECT_EQ(read_file("twometer.pln"), std::string(list) + "145.01 SOUTH Pole [fa00ax]\n");
}

TEST_F(add_server_test, the_everything_mode_writes_the_channel_the_status_line_shows) {
    struct {
        int16_t index, alternate;
        const char* channel;
    } cases[] = {{0, 0, "144.91"}, {5, 0, "145.01"}, {1, 1, program_state::alternate_freqs[1]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        write_file("twometer.pln", list);
        copy_text(state.selected_freq, "14");
        state.freq_index = c.index;
        state.freq_alternate = c.alternate;
        add("EVRBBS", "Here");
        EXPECT_EQ(read_file("twometer.pln"), std::string(list) + c.channel + " EVRBBS Here [fn42li]\n");
    }
}

}  // namespace
