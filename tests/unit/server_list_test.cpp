// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "files/server_list.h"
#include "test_support.h"

namespace {

struct server_list_test : program_test {
    // Loads the list; the exit code when the load ends the program, else -1.
    int load(const std::string& content) {
        write_file("twometer.pln", content);
        return load_quietly();
    }
    int load_quietly() {
        try {
            load_servers();
        } catch (const program_exit& e) {
            return e.code;
        }
        return -1;
    }
    std::string usage_of(const char* channel) {
        for (int j = 0; j < 25; ++j)
            if (std::string(program_state::standard_freqs[j]) == channel) return state.standard_usage[j];
        for (int j = 0; j < 23; ++j)
            if (std::string(program_state::alternate_freqs[j]) == channel) return state.alternate_usage[j];
        return "no such channel";
    }
};

TEST_F(server_list_test, records_are_stored_field_by_field_and_comments_skipped) {
    ASSERT_EQ(load("# the network\n"
                   " 145.01 indented by a blank is a comment [FN42ab]\n"
                   "145.01 W1ABC Boston [FN42li]{20/60}*\n"
                   "\t144.93 KA1node\tWorcester <4230.5/07110.5>\n"
                   "# between\n"
                   "145.07 SWmain Nowhere unk\n"),
              -1);
    ASSERT_EQ(state.server_string_count, 12);
    const char* expected[12] = {"145.01", "W1ABC",   "Boston",   "[FN42li]{20/60}*", "144.93", "KA1node",
                                "Worcester", "<4230.5/07110.5>", "145.07", "SWmain", "Nowhere", "unk"};
    for (int i = 0; i < 12; ++i) EXPECT_STREQ(state.server_table[i], expected[i]) << i;
}

TEST_F(server_list_test, usage_letters_follow_the_kinds_in_order_of_arrival) {
    struct {
        const char* records;
        const char* channel;
        const char* usage;
    } cases[] = {
        {"145.01 A1 x unk\n145.01 B1 x unk\n", "145.01", "B"},
        {"145.01 A1node x unk\n145.01 B1 x unk\n", "145.01", "NB"},
        {"145.01 A1YCCC x unk\n145.01 Bnode x unk\n145.01 switch1 x unk\n145.01 B1 x unk\n", "145.01", "YNSB"},
        {"145.01 Anode x unk\n145.01 Bnode x unk\n", "145.01", "N"},
        {"145.01 YCCCnode x unk\n", "145.01", "Y"},
        {"145.01 SWmain x unk\n", "145.01", "S"},
        {"145.01 sWx x unk\n", "145.01", "S"},
        {"145.01 ampr-gw x unk\n", "145.01", "S"},
        {"145.00 ampr-gw x unk\n", "145.00", "S"},
        {"145.00 B1 x unk\n145.00 ampr-gw x unk\n", "145.00", "B"},
        {"145.00 B1 x unk\n145.00 swampr x unk\n", "145.00", "BS"},
        {"145.00 B1 x unk\n145.00 SWmain x unk\n", "145.00", "B"},
        {"145.010 B1 x unk\n", "145.01", "B"},
        {"145.02 B1 x unk\n", "145.02", "B"},
        {"145.02 B1 x unk\n", "145.01", "nothing"},
        {"147 B1 x unk\n", "144.91", "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        state = program_state{};
        ASSERT_EQ(load(c.records), -1);
        EXPECT_EQ(usage_of(c.channel), c.usage);
    }
}

TEST_F(server_list_test, an_empty_list_or_comments_alone_load_nothing) {
    for (const char* content : {"", "# only\n# comments\n", "145.01 A B unk"}) {
        SCOPED_TRACE(content);
        state.server_string_count = 8;
        ASSERT_EQ(load(content), -1);
        EXPECT_EQ(state.server_string_count, 0);
        for (const auto& entry : state.standard_usage) EXPECT_STREQ(entry, "nothing");
        for (const auto& entry : state.alternate_usage) EXPECT_STREQ(entry, "nothing");
    }
}

TEST_F(server_list_test, dos_line_ends_and_ctrl_z_read_as_text_ends) {
    ASSERT_EQ(load("145.01 A1 x [FN42ab]\r\n145.03 B1 y unk\r\n\x1a"
                   "garbage after the end\n"),
              -1);
    EXPECT_EQ(state.server_string_count, 8);
    EXPECT_STREQ(state.server_table[3], "[FN42ab]");
    EXPECT_STREQ(state.server_table[7], "unk");
}

TEST_F(server_list_test, a_malformed_record_ends_the_program_showing_the_line) {
    const std::string fields = "twometer.pln, line 3: expected 4 fields; a place name cannot hold a blank.";
    const std::string grid = "twometer.pln, line 3: expected a grid square of 8 characters: [FN42li].";
    const std::string degrees = "twometer.pln, line 3: expected degrees and minutes: <4221.5/07105.5>.";
    const std::string empty =
        "twometer.pln, line 3: expected a record, not an empty line.";
    struct {
        const char* line;
        const char* message;
        std::string where;
    } cases[] = {
        {"\n", " does not contain 4 segments", empty},
        {"145.01 A1 x\n", " does not contain 4 segments", fields},
        {"145.01 A1 x y unk\n", " does not contain 4 segments", fields},
        {"145.01 A1 x [FN42a]\n", " GS does not contain 8 characters", grid},
        {"145.01 A1 x <4230.5-07110.5>\n", " lat/lon format is incorrect", degrees},
        {"145.01 A1 x <4230.5/07110.5\n", " lat/lon format is incorrect", degrees},
        {"145.01 A1 x [FN4]<\n", " GS does not contain 8 characters", grid},
        {"145.01 A1 x [FN42ab]<\n", " lat/lon format is incorrect", degrees},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        state = program_state{};
        program_test::TearDown();
        program_test::SetUp();
        // the comment line counts: the record stands on line 3
        EXPECT_EQ(load(std::string("145.03 good one [FN42ab]\n# a comment\n") + c.line), 1);
        std::string shown = c.line;
        shown.pop_back();
        EXPECT_EQ(screen_row(1), shown);
        EXPECT_EQ(screen_row(2), c.message);
        EXPECT_EQ(screen_row(3), c.where);
    }
}

TEST_F(server_list_test, a_field_of_34_characters_is_stored_and_a_longer_one_refused) {
    std::string call(34, 'c');
    ASSERT_EQ(load("145.01 " + call + " x [FN42ab]\n"), -1);
    EXPECT_EQ(state.server_table[1], call);

    // 35 characters do not fit a field; 36 read as a 35-character piece and another.
    EXPECT_EQ(load("145.01 " + call + "c x [FN42ab]\n"), 1);
    EXPECT_EQ(screen_row(2), " holds a field longer than 34 characters");
    EXPECT_EQ(screen_row(3), "twometer.pln, line 1: expected fields of at most 34 characters.");
    EXPECT_EQ(load("145.01 " + call + "cc [FN42ab]\n"), 1);
}

TEST_F(server_list_test, three_hundred_records_fit_and_one_more_is_refused) {
    std::string list = "# full\n";
    for (int i = 0; i < 300; ++i) list += "145.01 S" + std::to_string(i) + " x [FN42ab]\n";
    ASSERT_EQ(load(list + "# a comment after them is fine\n"), -1);
    EXPECT_EQ(state.server_string_count, 1200);
    EXPECT_STREQ(state.server_table[1199], "[FN42ab]");

    EXPECT_EQ(load(list + "145.03 one too many [FN42ab]\n"), 1);
    EXPECT_EQ(screen_row(1), "Data file exceeds array size - data lost.");
}

TEST_F(server_list_test, lines_longer_than_99_characters_are_read_in_pieces) {
    // The first piece ends after 99 characters, where the second record begins.
    std::string first = "145.01 A1 x [FN42ab]" + std::string(79, ' ');
    ASSERT_EQ(first.size(), 99u);
    ASSERT_EQ(load(first + "145.03 B2 y [FN42ab]\n"), -1);
    EXPECT_EQ(state.server_string_count, 8);
    EXPECT_STREQ(state.server_table[5], "B2");

    // The rest of a long comment line is read as a record, and is refused as line 2
    // of the file, where it stands.
    EXPECT_EQ(load("145.01 A1 x [FN42ab]\n#" + std::string(120, 'x') + "\n"), 1);
    EXPECT_EQ(screen_row(3).substr(0, 22), "twometer.pln, line 2: ");
}

TEST_F(server_list_test, a_missing_list_is_created_on_yes_and_refused_otherwise) {
    set_keys("key n\n");
    EXPECT_EQ(load_quietly(), 1);
    EXPECT_FALSE(file_exists("twometer.pln"));
    EXPECT_EQ(screen_row(1), "Cannot find file twometer.pln. Shall we create one? y/n: n");

    set_keys("key Y\n");
    EXPECT_EQ(load_quietly(), -1);
    EXPECT_EQ(read_file("twometer.pln"),
              "145.55 SAREX (SpaceShuttle)/MIR unk\n145.79 NationalAPRS everywhereUSA unk\n");
    EXPECT_EQ(state.server_string_count, 8);
    EXPECT_EQ(usage_of("145.55"), "B");
    EXPECT_EQ(usage_of("145.79"), "B");
}

TEST_F(server_list_test, a_reload_replaces_everything_of_the_previous_one) {
    ASSERT_EQ(load("145.01 Anode x unk\n145.03 B1 x unk\n"), -1);
    ASSERT_EQ(load("145.05 C1 x unk\n"), -1);
    EXPECT_EQ(state.server_string_count, 4);
    EXPECT_EQ(usage_of("145.01"), "nothing");
    EXPECT_EQ(usage_of("145.05"), "B");
    EXPECT_STREQ(state.server_table[4], "");
}

}  // namespace

// The pieces the loader and the check tool both read: from a file and from memory
// alike, a long line in pieces of 99 characters on one line number, the file's end
// within a line told apart from a line end, and CR LF and Ctrl-Z as the platform reads
// them.
TEST(server_list_pieces, come_alike_from_a_file_and_from_memory) {
    const std::string long_line = "145.01 " + std::string(120, 'x') + "\n";
    const std::string text = "# comment\r\n145.01 W1ABC Boston [FN42li]\n" + long_line + "\n145.03 tail";
    struct expected_piece {
        std::string text;
        int line;
        bool begins, ends, unended;
    } expected[] = {
        {"# comment\n", 1, true, true, false},
        {"145.01 W1ABC Boston [FN42li]\n", 2, true, true, false},
        {long_line.substr(0, 99), 3, true, false, false},
        {long_line.substr(99), 3, false, true, false},
        {"\n", 4, true, true, false},
        {"145.03 tail", 5, true, false, true},
    };
    auto check = [&](auto&& source) {
        size_t n = 0;
        read_server_list_pieces(source, [&](const server_list_piece& piece) {
            SCOPED_TRACE(n);
            if (n >= std::size(expected)) {
                ADD_FAILURE() << "a piece too many: " << piece.text;
                return false;
            }
            const expected_piece& e = expected[n++];
            EXPECT_EQ(piece.text, e.text);
            EXPECT_EQ(piece.line, e.line);
            EXPECT_EQ(piece.begins_line, e.begins);
            EXPECT_EQ(piece.ends_line, e.ends);
            EXPECT_EQ(piece.unended, e.unended);
            return true;
        });
        EXPECT_EQ(n, std::size(expected));
    };
    {
        SCOPED_TRACE("memory");
        text_in_memory memory{text.data(), text.data() + text.size()};
        check(memory);
    }
    {
        SCOPED_TRACE("file");
        FILE* file = tmpfile();
        ASSERT_NE(file, nullptr);
        fwrite(text.data(), 1, text.size(), file);
        rewind(file);
        check(file);
        fclose(file);
    }
    {
        SCOPED_TRACE("Ctrl-Z ends the text; take stops at false");
        const std::string ended = "145.01 a b c\n\x1a" "145.03 d e f\n";
        text_in_memory memory{ended.data(), ended.data() + ended.size()};
        int pieces = 0;
        read_server_list_pieces(memory, [&](const server_list_piece& piece) {
            ++pieces;
            EXPECT_EQ(pieces == 1, !piece.unended);
            return true;
        });
        EXPECT_EQ(pieces, 2);
        memory = {ended.data(), ended.data() + ended.size()};
        pieces = 0;
        read_server_list_pieces(memory, [&](const server_list_piece&) { return ++pieces < 1; });
        EXPECT_EQ(pieces, 1);
    }
}
