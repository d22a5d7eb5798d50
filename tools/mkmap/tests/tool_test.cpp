// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-mkmap as a user runs it: help, mistakes, and a map with its list entry.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "scratch_dir.h"

namespace {

struct run_result {
    int status;
    std::string out, err;
};

run_result run(const std::string& arguments) {
    std::string dir = test_dir();
    std::string command = "cd '" + dir + "' && '" MKMAP "' " + arguments + " >mkmap.out 2>mkmap.err";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir + "mkmap.out"), slurp(dir + "mkmap.err")};
}

}  // namespace

TEST(mkmap_tool, help_shows_the_usage) {
    run_result r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: packetplan-mkmap --centre LAT,LON --radius MILES"), std::string::npos);
    EXPECT_NE(r.out.find("--map-list FILE"), std::string::npos);
}

TEST(mkmap_tool, a_mistake_is_named_and_nothing_is_written) {
    struct mistake {
        const char* arguments;
        const char* message;
        int status;  // 2 for a mistake on the command line, 1 for a map that cannot be made
    } cases[] = {
        {"--centre 42,71 -o none.map", "packetplan-mkmap: --radius MILES is missing (see --help)", 2},
        {"--centre 42,71 --radius 20 --lakes x.nc -o none.map", "packetplan-mkmap: unknown option --lakes (see --help)", 2},
        {"--centre 42,71 --radius 20 -o none.map --coast missing.nc", "cannot open missing.nc (the coast layer)", 1},
        {"--centre 42,71 --radius 20 -o none.map --places missing.csv", "cannot open the place list missing.csv", 1},
        {"--centre 42,71 --radius 200 --scale 20000 -o none.map", "beyond the program's map pixels", 1},
        {"--centre 42,71 --radius 20 -o a_name_much_too_long.map --map-list list.usa", "at most 19 characters", 1},
    };
    std::remove((test_dir() + "none.map").c_str());
    for (const mistake& c : cases) {
        SCOPED_TRACE(c.arguments);
        run_result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::ifstream(test_dir() + "none.map").good());
    }
}

TEST(mkmap_tool, running_out_of_memory_is_one_line_and_no_map) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit gives";
#else
    // 400,000 places need about 190 MB: the address space is held to 100 MB.
    std::string dir = test_dir();
    std::string places;
    char line[64];
    for (int i = 0; i < 400'000; ++i) {
        snprintf(line, sizeof line, "P%d,%.4f,%.4f,64\n", i, 42 + i % 1000 / 2000.0, 71 + i / 1000 / 2000.0);
        places += line;
    }
    std::ofstream(dir + "many.csv") << places;
    std::remove((dir + "many.map").c_str());
    std::string command = "cd '" + dir + "' && ulimit -v 100000 && '" MKMAP "' --centre 42.5N,71.0W --radius 60 -o many.map "
                          "--places many.csv >mkmap.out 2>mkmap.err";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(slurp(dir + "mkmap.err"), "packetplan-mkmap: out of memory: the geodata needs more memory than there is\n");
    EXPECT_FALSE(std::ifstream(dir + "many.map").good());
#endif
}

TEST(mkmap_tool, writes_the_map_and_its_map_list_entry) {
    std::string dir = test_dir();
    std::ofstream(dir + "own.csv") << "Hilltop,42.5,71.25,64\nFaraway,10,10,64\n";
    std::remove((dir + "maplist.usa").c_str());
    std::ofstream(dir + "maplist.usa") << "* ours\nworld.map,0,0,6000\n";
    run_result r = run("--centre 42.5N,71.0W --radius 60 --fit 640x480 -o hills.map --places own.csv "
                       "--map-list maplist.usa --heading 'Hills and more'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("hills.map: centre 42.5000N 71.0000W, radius 60 miles, scale 271, 0 points (no layers), "
                         "1 names"),
              std::string::npos)
        << r.out;
    std::string map = slurp(dir + "hills.map");
    EXPECT_EQ(map.substr(0, map.find("0,0\n")), "44.267528\n73.357934\n271\n42.5000\n71.0000\n60\n0\nHills and more\n");
    EXPECT_NE(map.find("0,-1\nplaces\nHilltop,42.5000,71.2500,64\n"), std::string::npos) << map;
    EXPECT_EQ(slurp(dir + "maplist.usa"), "* ours\nworld.map,0,0,6000\nhills.map,42.5000,71.0000,60\n");
}

TEST(mkmap_tool, the_summary_gives_the_centre_with_its_hemispheres) {
    struct {
        const char* centre;
        const char* place;  // a place at the centre, so that the map holds something
        const char* summary;
    } cases[] = {
        {"52.15,-5.3", "Utrecht,52.15,-5.3,64", "east.map: centre 52.1500N 5.3000E, radius 40 miles,"},
        {"52.15N,5.3E", "Utrecht,52.15,-5.3,64", "east.map: centre 52.1500N 5.3000E, radius 40 miles,"},
        {"52.15,5.3", "Aberystwyth,52.15,5.3,64", "east.map: centre 52.1500N 5.3000W, radius 40 miles,"},  // Wales
        {"33.9S,151.2E", "Sydney,-33.9,-151.2,64", "east.map: centre 33.9000S 151.2000E, radius 40 miles,"},
    };
    for (const auto& c : cases) {
        std::ofstream(test_dir() + "here.csv") << c.place << "\n";
        run_result r = run(std::string("--centre ") + c.centre + " --radius 40 -o east.map --places here.csv");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, std::string(c.summary).size()), c.summary) << r.out;
    }
}
