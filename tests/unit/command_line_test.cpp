// SPDX-License-Identifier: GPL-3.0-or-later
// The companions' command-line words: options with their values, the words that stop
// a parse, and the mistakes with their texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line.h"

namespace {

const char* const names[] = {"--list", "--zoom"};

TEST(command_line, reads_options_with_their_values_and_tells_the_mistakes) {
    struct word_case {
        std::vector<std::string> words;
        bool is_option;
        command_word kind;
        size_t next;  // the word read next
        const char* value_or_error;
    } cases[] = {
        {{"--list", "a.pln", "lint"}, true, word_option, 2, "a.pln"},
        {{"--list", "--zoom"}, true, word_option, 2, "--zoom"},  // a value may begin with "-"
        {{"--list", ""}, true, word_option, 2, ""},
        {{"lint", "x"}, false, word_plain, 1, "lint"},
        {{"-42.3,71"}, false, word_plain, 1, "-42.3,71"},
        {{"--help", "--list"}, true, word_help, 1, ""},
        {{"-h"}, false, word_help, 1, ""},
        {{"--version"}, true, word_version, 1, ""},
        {{"--list"}, true, word_mistake, 1, "--list needs a value (see --help)"},
        {{"--lists", "a.pln"}, true, word_mistake, 1, "unknown option --lists (see --help)"},
        {{"--lists"}, true, word_mistake, 1, "unknown option --lists (see --help)"},
    };
    for (const word_case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        size_t at = 0;
        std::string value, error;
        EXPECT_EQ(read_command_word(c.words, at, c.is_option, names, value, error), c.kind);
        EXPECT_EQ(at, c.next);
        EXPECT_EQ(c.kind == word_mistake ? error : value, c.value_or_error);
    }
}

TEST(command_line, a_mistake_is_told_on_one_line_with_status_2) {
    char text[128] = "";
    FILE* err = fmemopen(text, sizeof text, "w");
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(report_usage_mistake("packetplan-check", "no command", err), 2);
    fclose(err);
    EXPECT_STREQ(text, "packetplan-check: no command\n");
}

}  // namespace
