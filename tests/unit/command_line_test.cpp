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

namespace {

// The options of a small companion, one of each kind.
struct small_options {
    int height_ft = 0, count = 0, whole_miles = 0;
    double miles = 0, mhz = 0, db = 0, percent = 0, spacing = 0;
    std::string file, location, format, heading, map;
    std::vector<std::string> dems;
    bool height_given = false;
};

const char* const formats[] = {"text", "csv", "json"};

std::vector<option_declaration> declarations(small_options& o) {
    return {
        {.name = "--height", .value_name = "FT", .kind = option_feet, .help = "antenna height", .low = 0, .high = 32767,
         .fallback = 50, .has_fallback = true, .whole_value = &o.height_ft, .given = &o.height_given},
        {.name = "--count", .value_name = "N", .kind = option_count, .help = "places", .low = 1, .high = 1000,
         .fallback = 5, .has_fallback = true, .whole_value = &o.count},
        {.name = "--radius", .value_name = "MILES", .kind = option_miles, .help = "the radius", .low = 0.01,
         .high = 1000, .example = "18.6", .number_value = &o.miles},
        {.name = "--size", .value_name = "MILES", .kind = option_miles, .help = "whole miles", .low = 1, .high = 6000,
         .whole = true, .whole_value = &o.whole_miles},
        {.name = "--freq", .value_name = "MHZ", .kind = option_mhz, .help = "the frequency", .low = 1, .high = 100000,
         .example = "145.05", .number_value = &o.mhz},
        {.name = "--gain", .value_name = "DBI", .kind = option_db, .help = "the gain", .low = -50, .high = 60,
         .unit = "dBi", .example = "6", .number_value = &o.db},
        {.name = "--time", .value_name = "PERCENT", .kind = option_percent, .help = "of the time", .low = 1,
         .high = 99, .example = "50", .number_value = &o.percent},
        {.name = "--spacing", .value_name = "KHZ", .kind = option_number, .help = "apart", .low = 0, .high = 1000,
         .above_low = true, .unit = "kHz", .example = "12.5", .number_value = &o.spacing},
        {.name = "--list", .value_name = "FILE", .kind = option_file, .help = "the list", .text_value = &o.file},
        {.name = "--dem", .value_name = "PATH", .kind = option_file, .help = "a DEM,\nrepeatable",
         .unit = "a raster file or a directory of rasters", .texts = &o.dems},
        {.name = "--centre", .value_name = "LOCATION", .kind = option_location, .help = "the centre",
         .unit = "a grid square or LAT,LON", .needs = "--map", .text_value = &o.location},
        {.name = "--format", .value_name = "F", .kind = option_word, .help = "the form", .fallback_text = "text",
         .words = formats, .text_value = &o.format},
        {.name = "--heading", .value_name = "TEXT", .kind = option_text, .help = "", .needs = "--map",
         .text_value = &o.heading},
        {.name = "--map", .value_name = "FILE", .kind = option_file, .help = "the map", .text_value = &o.map},
    };
}

// Every kind takes the same words by one rule and refuses the others, naming the
// option, the value and the range; a whole number is never written with a fraction.
TEST(command_line, each_kind_of_value_is_read_by_its_one_reader) {
    struct value_case {
        const char* option;
        const char* value;
        bool taken;
        double read;               // of the option's target, when taken
        const char* expected;  // the mistake's text after "expected " when refused, or all of it
    } cases[] = {
        {"--height", "50", true, 50, ""},
        {"--height", " 50", true, 50, ""},
        {"--height", "+50", true, 50, ""},
        {"--height", "0", true, 0, ""},
        {"--height", "32767", true, 32767, ""},
        {"--height", "50.0", false, 0, "whole feet from 0 to 32767"},
        {"--height", "5e1", false, 0, "whole feet from 0 to 32767"},
        {"--height", "50 ", false, 0, "whole feet from 0 to 32767"},
        {"--height", "-5", false, 0, "whole feet from 0 to 32767"},
        {"--height", "32768", false, 0, "whole feet from 0 to 32767"},
        {"--height", "99999999999999999999", false, 0, "whole feet from 0 to 32767"},
        {"--height", "tall", false, 0, "whole feet from 0 to 32767"},
        {"--height", "", false, 0, "whole feet from 0 to 32767"},
        {"--count", "1000", true, 1000, ""},
        {"--count", "3.0", false, 0, "a whole number from 1 to 1000"},
        {"--count", "0", false, 0, "a whole number from 1 to 1000"},
        {"--radius", "18.6", true, 18.6, ""},
        {"--radius", "1e1", true, 10, ""},
        {"--radius", "0.01", true, 0.01, ""},
        {"--radius", "0", false, 0, "miles such as 18.6 (0.01 to 1000)"},
        {"--radius", "inf", false, 0, "miles such as 18.6 (0.01 to 1000)"},
        {"--radius", "0x10", false, 0, "miles such as 18.6 (0.01 to 1000)"},
        {"--size", "110", true, 110, ""},
        {"--size", "110.0", false, 0, "whole miles from 1 to 6000"},
        {"--freq", "145.05", true, 145.05, ""},
        {"--freq", "0.5", false, 0, "MHz such as 145.05 (1 to 100000)"},
        {"--gain", "-50", true, -50, ""},
        {"--gain", "61", false, 0, "dBi such as 6 (-50 to 60)"},
        {"--time", "50", true, 50, ""},
        {"--time", "100", false, 0, "per cent such as 50 (1 to 99)"},
        {"--spacing", "12.5", true, 12.5, ""},
        {"--spacing", "0", false, 0, "kHz such as 12.5 (0 to 1000)"},
        {"--list", "a.pln", true, 0, ""},
        {"--list", "", false, 0, "--list needs a file name"},
        {"--dem", "", false, 0, "--dem needs a raster file or a directory of rasters"},
        {"--format", "csv", true, 0, ""},
        {"--format", "xml", false, 0, "text, csv or json"},
        {"--heading", "", true, 0, ""},
    };
    for (const value_case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " \"" + c.value + "\"");
        small_options o;
        std::vector<option_declaration> options = declarations(o);
        std::string error;
        ASSERT_EQ(read_option_value(*find_option(options, c.option), c.value, error), c.taken) << error;
        if (!c.taken) {
            std::string expected = std::string(c.expected).rfind("--", 0) == 0
                                       ? c.expected
                                       : std::string("bad value \"") + c.value + "\" for " + c.option + ": expected " +
                                             c.expected;
            EXPECT_EQ(error, expected);
            continue;
        }
        double read = std::string(c.option) == "--height" ? o.height_ft
                      : std::string(c.option) == "--count" ? o.count
                      : std::string(c.option) == "--size"  ? o.whole_miles
                      : std::string(c.option) == "--radius" ? o.miles
                      : std::string(c.option) == "--freq"  ? o.mhz
                      : std::string(c.option) == "--gain"  ? o.db
                      : std::string(c.option) == "--time"  ? o.percent
                      : std::string(c.option) == "--spacing" ? o.spacing
                                                             : 0;
        EXPECT_EQ(read, c.read);
    }
}

TEST(command_line, a_line_is_read_by_the_declarations) {
    small_options o;
    std::vector<option_declaration> options = declarations(o);
    std::vector<std::string> plain;
    std::vector<const option_declaration*> given;
    std::string error;
    auto take = [&](const std::string& word, std::string&) {
        plain.push_back(word);
        return true;
    };
    auto negative_number = [](const std::string& word) { return isdigit(static_cast<unsigned char>(word[1])) != 0; };
    std::vector<std::string> words = {"channel", "-42.3,71", "--dem", "a.tif", "--count", "3", "--dem", "b",
                                      "--height", "-5x", "--height", "100"};
    // a mistake ends the reading, naming the word
    EXPECT_EQ(read_command_line(words, options, negative_number, take, given, error), line_mistake);
    EXPECT_EQ(error, "bad value \"-5x\" for --height: expected whole feet from 0 to 32767");
    words.erase(words.begin() + 8, words.begin() + 10);
    plain.clear();
    ASSERT_EQ(read_command_line(words, options, negative_number, take, given, error), line_read) << error;
    EXPECT_EQ(plain, (std::vector<std::string>{"channel", "-42.3,71"}));
    EXPECT_EQ(o.dems, (std::vector<std::string>{"a.tif", "b"}));
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(o.height_ft, 100);
    EXPECT_TRUE(o.height_given);
    EXPECT_EQ(o.format, "text");  // the defaults
    ASSERT_EQ(given.size(), 3u);
    EXPECT_STREQ(given[0]->name, "--dem");
    EXPECT_STREQ(given[1]->name, "--count");
    EXPECT_STREQ(given[2]->name, "--height");

    small_options fresh;
    options = declarations(fresh);
    EXPECT_EQ(read_command_line({}, options, negative_number, take, given, error), line_read);
    EXPECT_EQ(fresh.height_ft, 50);
    EXPECT_EQ(fresh.count, 5);
    EXPECT_FALSE(fresh.height_given);

    // an option that needs another one, named with every option that needs it too
    EXPECT_EQ(read_command_line({"--centre", "FN42"}, options, negative_number, take, given, error), line_mistake);
    EXPECT_EQ(error, "--centre and --heading belong to --map (see --help)");
    EXPECT_EQ(read_command_line({"--centre", "FN42", "--map", "m.map"}, options, negative_number, take, given, error),
              line_read);
    EXPECT_EQ(read_command_line({"--frob", "--help"}, options, negative_number, take, given, error), line_mistake);
    EXPECT_EQ(error, "unknown option --frob (see --help)");
    EXPECT_EQ(read_command_line({"--help", "--frob"}, options, negative_number, take, given, error), line_help);
    EXPECT_EQ(read_command_line({"--version"}, options, negative_number, take, given, error), line_version);
    auto refuse = [](const std::string& word, std::string& why) {
        why = "unexpected word \"" + word + "\"";
        return false;
    };
    EXPECT_EQ(read_command_line({"lint"}, options, negative_number, refuse, given, error), line_mistake);
    EXPECT_EQ(error, "unexpected word \"lint\"");
}

TEST(command_line, the_help_of_the_options_stands_in_one_column) {
    small_options o;
    std::vector<option_declaration> options = declarations(o);
    std::vector<option_declaration> some = {options[0], options[9], options[10], options[12]};
    EXPECT_EQ(options_help(some),
              "  --height FT       antenna height\n"
              "  --dem PATH        a DEM,\n"
              "                    repeatable\n"
              "  --centre LOCATION the centre\n"
              "  --heading TEXT\n");
    EXPECT_EQ(options_help(some, 12),
              "  --height FT\n"
              "            antenna height\n"
              "  --dem PATH\n"
              "            a DEM,\n"
              "            repeatable\n"
              "  --centre LOCATION\n"
              "            the centre\n"
              "  --heading TEXT\n");
}

}  // namespace
