// SPDX-License-Identifier: GPL-3.0-or-later
// The map file as written, and map list entries.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "map_list.h"
#include "map_writer.h"
#include "scratch_dir.h"

namespace {

}  // namespace

TEST(map_file_lines, header_polylines_end_marker_and_places) {
    map_frame frame = make_frame(42.5, -71.0, 60, 200);
    layer_result coast{"coast", 11, {{{0, 0}, {0, -5}, {10, 12}}}, 3};
    layer_result states{"states", 14, {{{100, 50}, {120, 60}}}, 2};
    place alpha;
    alpha.name = "Alpha";
    alpha.lat = 42.4;
    alpha.lon = -71.1;
    alpha.size = 100;
    std::vector<std::string> lines = map_file_lines(frame, "A heading", {coast, states}, {alpha});
    std::vector<std::string> expected = {
        "44.895000",  // 42.5 + 479 / 200
        "74.195000",  // 71.0 + 639 / 200
        "200", "42.5000", "71.0000", "60", "0", "A heading",
        "0,0", "11 ,", "1,0", "1,-5", "10,12",  // (0,0) and (0,-5) would read as separator and end marker
        "0,0", "14 ,", "100,50", "120,60",
        "0,-1", "places", "Alpha,42.4000,71.1000,100",
    };
    EXPECT_EQ(lines, expected);
}

TEST(map_file_lines, a_map_without_polylines_still_has_its_first_colour_line) {
    map_frame frame = make_frame(42.5, -71.0, 60, 200);
    std::vector<std::string> lines = map_file_lines(frame, std::string(100, 'h'), {}, {});
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[7].size(), 79u);
    EXPECT_EQ(lines[8], "0,0");
    EXPECT_EQ(lines[9], "15 ,");
    EXPECT_EQ(lines[10], "0,-1");
}

TEST(write_lines, replaces_the_file_whole_or_reports_why_not) {
    std::string path = test_dir() + "written.map";
    std::string error;
    ASSERT_TRUE(write_lines(path, {"1", "2"}, error)) << error;
    EXPECT_EQ(slurp(path), "1\n2\n");
    EXPECT_FALSE(write_lines(test_dir() + "no/such/dir/x.map", {"1"}, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(add_to_map_list, keeps_the_largest_maps_first_and_replaces_an_entry_of_the_same_name) {
    map_list_entry mass{"mass.map", 42.3, 71.8, 110};
    struct list_case {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "* maps, the largest first: name,lat,lon,radius\nmass.map,42.3000,71.8000,110\n"},
        {"* ours\nneweng.map,43.5,71.0,250\nboston.map,42.4,71.1,28\n",
         "* ours\nneweng.map,43.5,71.0,250\nmass.map,42.3000,71.8000,110\nboston.map,42.4,71.1,28\n"},
        {"neweng.map 43.5 71.0 250\r\nMass.map,1,2,3\r\n", "neweng.map 43.5 71.0 250\r\nmass.map,42.3000,71.8000,110\r\n"},
        {"neweng.map,43.5,71.0,250", "neweng.map,43.5,71.0,250\nmass.map,42.3000,71.8000,110\n"},
        {"neweng.map,43.5,71.0,0x200\nnh.map,43,71.5,080\n\x1a", "neweng.map,43.5,71.0,0x200\nmass.map,42.3000,71.8000,110\nnh.map,43,71.5,080\n"},
        // Lines the program reads as no entry (a name over 19 characters, a position that
        // is no number) are kept and neither replaced nor a place for the new entry.
        {"mass.map,north,west,30\nneweng.map,43.5,71.0,250\nnewenglandandmore.map,43,71,20\n",
         "mass.map,north,west,30\nneweng.map,43.5,71.0,250\nnewenglandandmore.map,43,71,20\n"
         "mass.map,42.3000,71.8000,110\n"},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(add_to_map_list(c.before, mass), c.after);
    }
}

TEST(add_map_list_entry, makes_the_list_when_missing) {
    std::string path = test_dir() + "maplist.usa";
    std::remove(path.c_str());
    std::string error;
    ASSERT_TRUE(add_map_list_entry(path, {"neweng.map", 43.5, 71, 250}, error)) << error;
    ASSERT_TRUE(add_map_list_entry(path, {"boston.map", 42.4, 71.1, 28}, error)) << error;
    EXPECT_EQ(slurp(path), "* maps, the largest first: name,lat,lon,radius\nneweng.map,43.5000,71.0000,250\n"
                           "boston.map,42.4000,71.1000,28\n");
}
