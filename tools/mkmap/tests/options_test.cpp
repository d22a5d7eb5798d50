// SPDX-License-Identifier: GPL-3.0-or-later
// The command line.
#include <gtest/gtest.h>

#include "options.h"

TEST(parse_options, reads_a_full_command_line) {
    mkmap_options o;
    std::string error;
    ASSERT_TRUE(parse_options({"--centre", "42.3N,71.8W", "--radius", "110", "--fit", "800x600", "-o", "mass.map",
                               "--states", "us.json", "--coast", "h.nc", "--colour", "coast=3", "--levels", "coast=1-2",
                               "--places", "a.csv", "--places", "b.txt", "--own-regions", "US.MA,US.NH", "--points",
                               "3000", "--map-list", "maplist.usa"},
                              o, error))
        << error;
    EXPECT_DOUBLE_EQ(o.centre_lat, 42.3);
    EXPECT_DOUBLE_EQ(o.centre_lon, -71.8);
    EXPECT_EQ(o.fit_width, 800);
    EXPECT_EQ(o.fit_height, 600);
    ASSERT_EQ(o.layers.size(), 2u);
    EXPECT_EQ(o.layers[0].name, "coast");  // in the order the map holds them
    EXPECT_EQ(o.layers[0].colour, 3);
    EXPECT_EQ(o.layers[0].max_level, 2);
    EXPECT_EQ(o.layers[1].name, "states");
    EXPECT_EQ(o.layers[1].colour, 14);
    EXPECT_EQ(o.place_files.size(), 2u);
    EXPECT_EQ(o.own_regions.size(), 2u);
    EXPECT_EQ(o.points, 3000);
    ASSERT_TRUE(parse_options({"--centre", "48.85,-2.35", "--radius", "20", "--scale", "900", "-o", "paris.map"}, o,
                              error));
    EXPECT_DOUBLE_EQ(o.centre_lon, 2.35);
    EXPECT_EQ(o.scale, 900);
}

TEST(parse_options, names_what_is_wrong) {
    const std::vector<std::string> base = {"--centre", "42,71", "--radius", "50", "-o", "x.map"};
    struct bad_case {
        std::vector<std::string> extra;
        std::vector<std::string> replace;  // used instead of base when not empty
        const char* message;
    } cases[] = {
        {{}, {"--radius", "50", "-o", "x.map"}, "--centre LAT,LON is missing"},
        {{}, {"--centre", "42,71", "-o", "x.map"}, "--radius MILES is missing"},
        {{}, {"--centre", "42,71", "--radius", "50"}, "--output NAME.map is missing"},
        {{}, {"--centre", "42,71", "--radius", "50", "-o", "x.txt"}, "must end in \".map\""},
        {{"--centre", "north,71"}, {}, "bad value \"north,71\" for --centre: expected LAT,LON such as"},
        {{"--centre", "85.5,71"}, {}, "bad value \"85.5,71\" for --centre: a map's centre lies at most 85 degrees from the equator (85S to 85N)"},
        {{"--centre", "89S,71"}, {}, "bad value \"89S,71\" for --centre: a map's centre lies at most 85 degrees"},
        {{"--centre", "42,361"}, {}, "bad value \"42,361\" for --centre: expected LAT,LON such as"},
        {{"--radius", "0"}, {}, "bad value \"0\" for --radius"},
        {{"--points", "5000"}, {}, "at most 4000 point lines"},
        {{"--fit", "640"}, {}, "WIDTHxHEIGHT"},
        {{"--colour", "lakes=3"}, {}, "LAYER one of coast"},
        {{"--colour", "coast=3"}, {}, "the coast layer is given a colour but no source file"},
        {{"--coast", "h.nc", "--colour", "coast=16"}, {}, "a palette colour from 0 to 15"},
        {{"--coast", "h.nc", "--levels", "coast=3-1"}, {}, "levels A-B"},
        {{"--lakes", "x.nc"}, {}, "unknown option --lakes"},
        {{"stray"}, {}, "unexpected word \"stray\""},
        {{"--scale"}, {}, "--scale needs a value"},
    };
    for (const bad_case& c : cases) {
        std::vector<std::string> words = c.replace.empty() ? base : c.replace;
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        SCOPED_TRACE(c.message);
        mkmap_options o;
        std::string error;
        EXPECT_FALSE(parse_options(words, o, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(parse_options, help_stops_the_parse) {
    mkmap_options o;
    std::string error;
    ASSERT_TRUE(parse_options({"--help"}, o, error));
    EXPECT_TRUE(o.help);
}

// The numbers of the options, read by the program's own number reader: what the
// tool has always accepted stays accepted with the same value, what it refused stays
// refused. Whole numbers may have leading white space and a sign, nothing after them.
TEST(parse_options, reads_the_numbers_of_its_options) {
    struct number_case {
        std::vector<std::string> words;
        bool accepted;
        double value;  // of the option's field, when accepted
    } cases[] = {
        {{"--radius", "110"}, true, 110},
        {{"--radius", "+110"}, true, 110},
        {{"--radius", " 110"}, true, 110},
        {{"--radius", "\t110"}, true, 110},
        {{"--radius", "0110"}, true, 110},  // decimal, not octal
        {{"--radius", "6000"}, true, 6000},
        {{"--radius", "1"}, true, 1},
        {{"--radius", "6001"}, false, 0},
        {{"--radius", "-5"}, false, 0},
        {{"--radius", "110 "}, false, 0},
        {{"--radius", "110mi"}, false, 0},
        {{"--radius", "1e2"}, false, 0},
        {{"--radius", "110.0"}, false, 0},
        {{"--radius", "0x10"}, false, 0},
        {{"--radius", ""}, false, 0},
        {{"--radius", " "}, false, 0},
        {{"--radius", "+"}, false, 0},
        {{"--radius", "99999999999999999999"}, false, 0},
        {{"--radius", "-99999999999999999999"}, false, 0},
        {{"--scale", "32767"}, true, 32767},
        {{"--scale", "-0"}, false, 0},
        {{"--scale", "32768"}, false, 0},
        {{"--points", "4000"}, true, 4000},
        {{"--points", "4001"}, false, 0},
        {{"--fit", "16x100000"}, true, 16},
        {{"--fit", " 800x 600"}, true, 800},
        {{"--fit", "800x600 "}, false, 0},
        {{"--fit", "15x600"}, false, 0},
        {{"--fit", "800X600"}, false, 0},
        {{"--fit", "x600"}, false, 0},
        {{"--min-feature", "3"}, true, 3},
        {{"--min-feature", "2.5"}, true, 2.5},
        {{"--min-feature", " .5"}, true, 0.5},
        {{"--min-feature", "5."}, true, 5},
        {{"--min-feature", "+1e1"}, true, 10},
        {{"--min-feature", "0.1"}, true, 0.1},
        {{"--min-feature", "-0"}, true, 0},
        {{"--min-feature", "123456789.123456789"}, true, 123456789.123456789},
        {{"--min-feature", "-1"}, false, 0},
        {{"--min-feature", ""}, false, 0},
        {{"--min-feature", "3px"}, false, 0},
        {{"--min-feature", "3 "}, false, 0},
        {{"--min-feature", "1e"}, false, 0},
        {{"--min-feature", "nan"}, false, 0},
        {{"--min-feature", "."}, false, 0},
        // The C library's hexadecimal and infinity forms, which no file of the program
        // holds, are no number here (strtod took them before).
        {{"--min-feature", "0x10"}, false, 0},
        {{"--min-feature", "inf"}, false, 0},
        {{"--coast", "h.nc", "--colour", "coast=15"}, true, 15},
        {{"--coast", "h.nc", "--colour", "coast= 7"}, true, 7},
        {{"--coast", "h.nc", "--colour", "coast=-1"}, false, 0},
        {{"--coast", "h.nc", "--colour", "coast=7.0"}, false, 0},
        {{"--coast", "h.nc", "--levels", "coast=1-3"}, true, 3},
        {{"--coast", "h.nc", "--levels", "coast=2"}, true, 2},
        {{"--coast", "h.nc", "--levels", "coast=1-+3"}, true, 3},
        {{"--coast", "h.nc", "--levels", "coast=1-16"}, false, 0},
        {{"--coast", "h.nc", "--levels", "coast=1--3"}, false, 0},
        {{"--coast", "h.nc", "--levels", "coast=-3"}, false, 0},
    };
    for (const number_case& c : cases) {
        std::vector<std::string> words = {"--centre", "42,71", "--radius", "50", "-o", "x.map"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        SCOPED_TRACE(c.words[0] + " \"" + c.words.back() + "\"");
        mkmap_options o;
        std::string error;
        ASSERT_EQ(parse_options(words, o, error), c.accepted) << error;
        if (!c.accepted) {
            const std::string& value = c.words.back();
            std::string read = value.find('=') == std::string::npos ? value : value.substr(value.find('=') + 1);
            EXPECT_NE(error.find("bad value \"" + read + "\""), std::string::npos) << error;
            continue;
        }
        const std::string& option = c.words[c.words.size() - 2];
        double value = option == "--radius"        ? o.radius_miles
                       : option == "--scale"       ? o.scale
                       : option == "--points"      ? o.points
                       : option == "--fit"         ? o.fit_width
                       : option == "--min-feature" ? o.min_feature
                       : option == "--colour"      ? o.layers.at(0).colour
                                                   : o.layers.at(0).max_level;
        EXPECT_EQ(value, c.value);
    }
}
