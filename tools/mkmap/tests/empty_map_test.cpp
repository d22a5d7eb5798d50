// SPDX-License-Identifier: GPL-3.0-or-later
// A map with no line (or, without layers, no place) is refused and a layer that gives
// none is told: the centre typed with the wrong sign, and sources that miss the area.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "scratch_dir.h"

namespace {

// A square of land from 73 W to 70 W, 41 N to 44 N (its coast at 70 W), and two countries
// side by side from 139 E to 141 E, 35 N to 36 N (Kanto), whose shared arc is their
// border. Unquantized: positions in degrees, east positive.
const char* const world = R"({
  "type": "Topology",
  "objects": {
    "land": {"type": "GeometryCollection", "geometries": [{"type": "Polygon", "arcs": [[0]]}]},
    "countries": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "arcs": [[1, 2]]},
      {"type": "Polygon", "arcs": [[-2, 3]]}]}
  },
  "arcs": [
    [[-73, 41], [-70, 41], [-70, 44], [-73, 44], [-73, 41]],
    [[140, 35], [139, 35], [139, 36], [140, 36]],
    [[140, 36], [140, 35]],
    [[140, 35], [141, 35], [141, 36], [140, 36]]
  ]
})";

struct run_result {
    int status;
    std::string out, err;
};

run_result run(const std::string& arguments) {
    std::string dir = test_dir();
    std::ofstream(dir + "world.json") << world;
    std::ofstream(dir + "tokyo.txt") << "# name,lat,lon,size\nTokyo,35.69,-139.69,64\nKawasaki,35.53,-139.70,32\n";
    std::ofstream(dir + "far.txt") << "Chiba,35.61,-140.12,32\n";
    std::string command = "cd '" + dir + "' && '" MKMAP "' " + arguments + " >mkmap.out 2>mkmap.err";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir + "mkmap.out"), slurp(dir + "mkmap.err")};
}

bool written(const std::string& name) { return std::ifstream(test_dir() + name).good(); }

}  // namespace

TEST(mkmap_empty_map, a_map_with_no_line_is_refused_naming_the_centre_and_the_layers) {
    struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        // Tokyo typed without E: read as 139.7 W, in the open Pacific
        {"--centre 35.7,139.7 --radius 40 --coast world.json",
         "packetplan-mkmap: no line of the map lies within 40 miles of the centre 35.7000N 139.7000W: the coast "
         "layer gave nothing there, and nothing is written (longitudes are west positive: east is 139.7E or -139.7)"},
        {"--centre 35.7S,139.7E --radius 40 --coast world.json --borders world.json#countries",
         "within 40 miles of the centre 35.7000S 139.7000E: the coast and borders layers gave nothing there"},
        // a coast file of another part of the world; the hint names the other hemisphere
        {"--centre 35.7N,139.7E --radius 40 --coast world.json#land",
         "within 40 miles of the centre 35.7000N 139.7000E: the coast layer gave nothing there, and nothing is "
         "written (longitudes are west positive: west is 139.7W or 139.7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::remove((test_dir() + "empty.map").c_str());
        std::remove((test_dir() + "list.usa").c_str());
        run_result r = run(std::string(c.arguments) + " -o empty.map --map-list list.usa");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("west positive"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(written("empty.map"));
        EXPECT_FALSE(written("list.usa"));
    }
}

TEST(mkmap_empty_map, a_layer_that_gives_nothing_beside_others_is_a_warning) {
    std::remove((test_dir() + "kanto.map").c_str());
    run_result r = run("--centre 35.5N,140E --radius 40 --coast world.json#land --borders world.json -o kanto.map");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "packetplan-mkmap: warning: the coast layer gives no line within 40 miles of the centre 35.5000N "
              "140.0000E\n");
    EXPECT_NE(r.out.find("kanto.map: centre 35.5000N 140.0000E, radius 40 miles,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(coast 0, borders "), std::string::npos) << r.out;
    EXPECT_TRUE(written("kanto.map"));
}

TEST(mkmap_empty_map, a_map_whose_layers_all_give_lines_is_written_without_a_word) {
    std::remove((test_dir() + "neweng.map").c_str());
    run_result r = run("--centre 42.5,70.5 --radius 60 --coast world.json -o neweng.map");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(written("neweng.map"));
    // without layers a map of names alone is made, as asked
    r = run("--centre 35.7N,139.7E --radius 40 --places tokyo.txt -o names.map");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(written("names.map"));
    EXPECT_NE(slurp(test_dir() + "names.map").find("\nTokyo,35.6900,-139.6900,"), std::string::npos);
}

// A map without layers holds names alone; with no name within its radius either it
// would be blank, and is refused as a map of no line is.
TEST(mkmap_empty_map, a_map_with_no_line_and_no_place_is_refused) {
    struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--centre 35.7N,139.7E --radius 40",
         "packetplan-mkmap: nothing of the map lies within 40 miles of the centre 35.7000N 139.7000E: no layer and no "
         "places file is given, and nothing is written\n"},
        // Tokyo typed without E, its places in the list of the right hemisphere
        {"--centre 35.7,139.7 --radius 40 --places tokyo.txt",
         "packetplan-mkmap: nothing of the map lies within 40 miles of the centre 35.7000N 139.7000W: no layer is "
         "asked for and the places files give no place there, and nothing is written (longitudes are west positive: "
         "east is 139.7E or -139.7)\n"},
        // a place beyond the radius's box, in the same hemisphere
        {"--centre 35.7N,139.7E --radius 5 --places far.txt",
         "packetplan-mkmap: nothing of the map lies within 5 miles of the centre 35.7000N 139.7000E: no layer is "
         "asked for and the places files give no place there, and nothing is written (longitudes are west positive: "
         "west is 139.7W or 139.7)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::remove((test_dir() + "blank.map").c_str());
        std::remove((test_dir() + "list.usa").c_str());
        run_result r = run(std::string(c.arguments) + " -o blank.map --map-list list.usa");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(written("blank.map"));
        EXPECT_FALSE(written("list.usa"));
    }
}
