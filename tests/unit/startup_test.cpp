// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the configuration file, the names derived from the map, the version and
// the greeting.
#include <gtest/gtest.h>

#include <cstring>

#include "core/state.h"
#include "files/config.h"
#include "program/startup.h"
#include "screens/greeting.h"
#include "test_support.h"

namespace {

using config_test = program_test;

TEST_F(config_test, words_are_recognised_by_position_and_marks) {
    struct {
        const char* file;
        const char* location;
        int is_grid;
        const char* longitude;
        int antenna;
        const char* map;
    } cases[] = {
        {"FN42ab", "FN42ab", 1, "", 50, "neweng.map"},
        {"fn42AB boston.map", "fn42AB", 1, "boston.map", 50, "boston.map"},
        {"AB12CD", "AB12CD", 1, "", 50, "neweng.map"},
        {"A1B2CD", "A1B2CD", 1, "", 50, "neweng.map"},
        {"42.5 71.5 {0/35}", "42.5", 0, "71.5", 35, "neweng.map"},
        {"42.123 71.5", "42.123", 0, "71.5", 50, "neweng.map"},
        {"FN42ab {10/40}", "FN42ab", 1, "{10/40}", 40, "neweng.map"},
        {"FN42ab {/}", "FN42ab", 1, "{/}", 0, "neweng.map"},
        {"FN42ab {35", "FN42ab", 1, "{35", 50, "neweng.map"},
        {"FN42ab {35}", "FN42ab", 1, "{35}", 50, "neweng.map"},
        {"boston.map FN42ab", "boston.map", 0, "FN42ab", 50, "neweng.map"},
        {"42.5 71.5 mass.map", "42.5", 0, "71.5", 50, "mass.map"},
        {"FN42ab a.map b.map {0/20} {0/30}", "FN42ab", 1, "a.map", 20, "a.map"},
        {"FN42ab {0/20}x.map", "FN42ab", 1, "{0/20}x.map", 20, "{0/20}x.map"},
        {"FN42ab\n\n  {0/20}\r\n\tmaps\\b.map\n", "FN42ab", 1, "{0/20}", 20, "maps\\b.map"},
        {"42.5 71.5 a b c d {0/99} z.map", "42.5", 0, "71.5", 50, "neweng.map"},
        {"", "", 0, "", 50, "neweng.map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        state = program_state{};
        state.home_antenna_ft = 7;
        write_file("plan.ini", c.file);
        read_config();
        EXPECT_STREQ(state.home_location_text, c.location);
        EXPECT_EQ(state.home_is_grid, c.is_grid);
        EXPECT_STREQ(state.home_longitude_text, c.longitude);
        EXPECT_EQ(state.home_antenna_ft, c.antenna);
        EXPECT_STREQ(state.map_path, c.map);
    }
}

TEST_F(config_test, long_words_are_cut_to_their_fields) {
    std::string map = std::string(60, 'm') + ".map";
    write_file("plan.ini", std::string(40, '4') + " " + map + " {0/99999}");
    read_config();
    EXPECT_EQ(strlen(state.home_location_text), sizeof state.home_location_text - 1);
    EXPECT_EQ(strlen(state.map_path), sizeof state.map_path - 1);
    EXPECT_EQ(state.home_antenna_ft, 32767);
}

TEST_F(config_test, a_missing_file_is_made_from_the_template) {
    write_file("sample.ini", "FN42li {0/35} maps/test.map\r\n");
    read_config();
    EXPECT_EQ(read_file("plan.ini"), "FN42li {0/35} maps/test.map\r\n");
    EXPECT_STREQ(state.map_path, "maps/test.map");
    EXPECT_EQ(state.home_antenna_ft, 35);
}

TEST_F(config_test, without_file_and_template_the_program_ends) {
    state.text_rows = 30;
    try {
        read_config();
        FAIL() << "read_config returned";
    } catch (const program_exit& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(screen_row(29), "Neither sample.ini nor plan.ini files can be found");
    EXPECT_FALSE(file_exists("plan.ini"));
}

using names_test = program_test;

TEST_F(names_test, the_version_is_taken_from_the_program_file_name) {
    struct {
        const char* name;
        const char* version;
    } cases[] = {{"C:\\PLAN\\PLAN31.EXE", "31"}, {"/opt/plan.d/PLAN25.EXE", "25"}, {"plan31.exe.bak", "31"},
                 {"/usr/bin/packetplan", "10"}, {"x.exe", "10"}, {"build/packetplan-headless", "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_version_text(c.name);
        EXPECT_STREQ(state.version_text, c.version);
    }
}

TEST_F(names_test, the_server_list_and_map_list_are_named_after_the_map) {
    struct {
        const char* map;
        const char* server_list;
        const char* map_list;
    } cases[] = {
        {"neweng.map", "twometer.pln", "maplist.usa"},
        {"c:\\plan\\maps\\neweng.map", "neweng.lst", "c:\\plan\\maplists/maplist.usa"},
        {"c:\\plan\\maps\\boston.map", "boston.lst", "c:\\plan\\maplists/maplist.usa"},
        {"net/maps/nh/north.map", "north.lst", "net/maplists/maplist.usa"},
        {"ohio.map", "ohio.lst", "maplist.usa"},
        {"data/ohio.map", "ohio.lst", "data/maplist.usa"},
        {"verylongmapname.map", "verylongmap.lst", "maplist.usa"},
        {"maps/nodot", "nodot.lst", "maplists/maplist.usa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        state = program_state{};
        strcpy(state.map_path, c.map);
        derive_list_paths();
        EXPECT_STREQ(state.server_path, c.server_list);
        EXPECT_STREQ(state.map_list_path, c.map_list);
    }
}

using greeting_test = program_test;

TEST_F(greeting_test, greets_by_the_time_of_day) {
    struct {
        const char* time;
        const char* greeting;
    } cases[] = {
        {"2026-12-22T00:00:00", "Good Morning: Its now 00:00:00\n"},
        {"2026-12-22T11:59:59", "Good Morning: Its now 11:59:59\n"},
        {"2026-12-22T12:00:00", "Good Afternoon: Its now 12:00:00\n"},
        {"2026-12-22T17:59:59", "Good Afternoon: Its now 17:59:59\n"},
        {"2026-12-22T18:00:00", "Good Evening: Its now 18:00:00\n"},
        {"2026-12-22T23:59:59", "Good Evening: Its now 23:59:59\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        set_keys("", c.time);
        make_greeting();
        EXPECT_STREQ(state.greeting_line, c.greeting);
    }
}

TEST_F(greeting_test, the_joke_is_three_phrases_and_the_same_within_a_second) {
    set_keys("", "2026-12-22T11:59:59");
    make_greeting();
    std::string joke = state.joke_line;
    EXPECT_EQ(joke.rfind("\"May ", 0), 0u);
    EXPECT_EQ(joke.substr(joke.size() - 3), ".\"\r");
    EXPECT_NE(joke.find(" your "), std::string::npos);
    EXPECT_GE(joke.size(), 29u);
    EXPECT_LE(joke.size(), 76u);
    make_greeting();
    EXPECT_EQ(joke, state.joke_line);
}

}  // namespace
