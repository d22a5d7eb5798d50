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
        {{"--centre", "north,71"}, {}, "bad value \"north,71\" for --centre"},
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
