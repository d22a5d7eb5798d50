// SPDX-License-Identifier: GPL-3.0-or-later
// Maps written by packetplan-mkmap, read back by the program's own map reader: the
// header, the polylines and the names must come out as the tool meant them, and the
// sample maps must be maps the program draws.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/state.h"
#include "core/text.h"
#include "files/server_list.h"
#include "map/map_draw.h"
#include "make_place.h"
#include "map_writer.h"
#include "place_sizes.h"
#include "platform/graphics.h"
#include "simplify.h"
#include "test_support.h"

namespace {

// The program as start-up leaves it: 640 x 480 pixels, 80 x 30 cells, the view origin
// at the screen centre and the pan at (639, 479), so the map's centre pixel (639, 479)
// is drawn at the screen centre (319, 239).
class mkmap_map_test : public viewer_test {
protected:
    void SetUp() override {
        viewer_test::SetUp();
        state.centre_on_home = 0;
    }

    void draw(const std::string& map_name, const char* home) {
        copy_text(state.map_path, map_name.c_str());
        copy_text(state.home_location_text, home);
        state.home_is_grid = 1;
        load_and_draw_map();
    }

    static std::string all_rows() {
        std::string text;
        for (int row = 1; row <= 30; ++row) text += screen_row(row) + "\n";
        return text;
    }
};

}  // namespace

TEST_F(mkmap_map_test, the_program_reads_the_header_lines_and_names_the_tool_wrote) {
    map_frame frame = make_frame(42.354, -71.042, 60, 200);
    layer_lines coast{"coast", 11, 4, {{{600.2, 420}, {680, 419.8}, {680, 440}}}};
    layer_lines states{"states", 14, 2, {{{639, 400}, {639.4, 480}, {639, 560}}}};
    std::vector<layer_result> layers = fit_to_budget({coast, states}, 4000);
    // Two names on one row, 60 map pixels apart: Bravo's box runs into Alpha's at zoom 2
    // and beyond, so it waits for zoom 1.
    std::vector<place> places = {make_place("Alpha", 42.354, -71.042, 5000, 32), make_place("Bravo", 42.354, -70.742, 900, 32)};
    declutter(places, frame, {});
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].size, 16);
    write_file("tool.map", "");
    std::string error;
    ASSERT_TRUE(::write_lines(directory + "/tool.map", map_file_lines(frame, "From the tool", layers, places), error));

    draw("tool.map", "FN42li");
    EXPECT_FLOAT_EQ(state.map_ref_lat, 44.749f);  // 42.354 + 479 / 200
    EXPECT_FLOAT_EQ(state.map_ref_lon, 74.237f);  // 71.042 + 639 / 200
    EXPECT_EQ(state.map_scale, 200);
    EXPECT_FLOAT_EQ(state.map_center_lat, 42.354f);
    EXPECT_FLOAT_EQ(state.map_center_lon, 71.042f);
    EXPECT_EQ(state.map_radius_miles, 60);
    // Map pixel (x, y) stands at screen pixel (x - 320, y - 240).
    EXPECT_EQ(pixel(300, 180), 11);
    EXPECT_EQ(pixel(360, 190), 11);
    EXPECT_EQ(pixel(319, 170), 14);
    EXPECT_EQ(pixel(319, 300), 14);
    EXPECT_EQ(count_pixels(11) + count_pixels(14), 81 + 21 - 1 + 161 - 1) << "two lines of coast and a state line";
    // Each name ends left of its place's cell, on the row above it.
    EXPECT_EQ(screen_row(14), std::string(34, ' ') + "Alpha  Bravo");

    state.zoom_out_request = 1;
    state.pan_x = 639;
    state.pan_y = 479;
    clear_screen(0);
    load_and_draw_map();
    EXPECT_EQ(state.zoom, 2);
    EXPECT_EQ(screen_row(14), std::string(34, ' ') + "Alpha");
}

// The sample data as the program meets it: each map within the program's limits,
// drawn around home with its coast and names, and the map list naming each one with
// the centre and radius of its header.
TEST_F(mkmap_map_test, the_sample_maps_are_drawn_by_the_program) {
    struct sample {
        const char* name;
        const char* town;  // a name the map writes at zoom 1 around home
    } samples[] = {{"neweng.map", "Boston"}, {"mass.map", "Worcester"}, {"boston.map", "Newton"}};
    std::ifstream config(std::string(SAMPLE_DATA) + "/sample.ini");
    std::string home;
    config >> home;
    ASSERT_EQ(home.size(), 6u) << "a grid square";
    std::ifstream list_file(std::string(SAMPLE_DATA) + "/maplist.usa");
    std::stringstream list;
    list << list_file.rdbuf();
    for (const sample& s : samples) {
        SCOPED_TRACE(s.name);
        std::ifstream in(std::string(SAMPLE_DATA) + "/" + s.name);
        std::stringstream content;
        content << in.rdbuf();
        write_file(s.name, content.str());
        std::istringstream lines(content.str());
        std::string line;
        int number = 0, points = 0;
        bool polylines = false;
        while (std::getline(lines, line)) {
            ++number;
            ASSERT_LE(line.size(), 79u) << "line " << number;
            if (number == 9) polylines = true;
            if (line == "0,-1") polylines = false;
            if (polylines && number > 10 && line != "0,0" && line.find(" ,") == std::string::npos) ++points;
        }
        EXPECT_LE(points, 4000);
        EXPECT_GT(points, 2500);

        if (state.map_file) fclose(state.map_file);
        state.map_file = nullptr;
        state.pan_x = 639;
        state.pan_y = 479;
        state.centre_on_home = 1;
        clear_screen(0);
        draw(s.name, home.c_str());
        EXPECT_EQ(state.off_map_acknowledged, 0) << "home lies on the map";
        EXPECT_GT(count_pixels(11), 300) << "the coast";
        EXPECT_GT(count_pixels(8), 300) << "the county lines";
        EXPECT_NE(all_rows().find(s.town), std::string::npos) << all_rows();
        char entry[80];
        snprintf(entry, sizeof entry, "%s,%.4f,%.4f,%d\n", s.name, state.map_center_lat, state.map_center_lon,
                 state.map_radius_miles);
        EXPECT_NE(list.str().find(entry), std::string::npos) << entry;
    }
}

// The sample server list through the program's loader: every record read, and usage
// letters on most channels of the plan for the frequency screen.
TEST_F(mkmap_map_test, the_program_loads_the_sample_server_list) {
    std::ifstream in(std::string(SAMPLE_DATA) + "/twometer.pln");
    std::stringstream content;
    content << in.rdbuf();
    write_file("twometer.pln", content.str());
    int records = 0;
    std::istringstream lines(content.str());
    for (std::string line; std::getline(lines, line);)
        records += !line.empty() && line[0] != '#' && line[0] != ' ';
    load_servers();
    EXPECT_EQ(state.server_string_count, 4 * records);
    int used = 0;
    for (const auto& usage : state.standard_usage) used += strcmp(usage, "nothing") != 0;
    for (const auto& usage : state.alternate_usage) used += strcmp(usage, "nothing") != 0;
    EXPECT_GE(used, 40) << "of the 48 channels";
}
