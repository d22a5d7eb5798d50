// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "map/map_draw.h"
#include "core/state.h"
#include "platform/graphics.h"
#include "test_support.h"

namespace {

// Maps of a 60-mile radius around home (FN42li), 200 pixels a degree from 43 N 72 W.
// With the pan at 0 a map pixel (x, y) is the view point (x, y), the screen pixel
// (x + 319, y + 239).
class map_draw_test : public viewer_test {
protected:
    void SetUp() override {
        viewer_test::SetUp();
        copy_text(state.home_location_text, "FN42li");
        state.home_is_grid = 1;
        state.centre_on_home = 0;
        state.pan_x = state.pan_y = 0;
    }

    // The header, line 9 and the first colour line (14), then the given lines.
    void write_map(const std::vector<std::string>& body) {
        std::vector<std::string> lines = {"43.0", "72.0", "200", "42.354", "71.042", "60", "0", "test map", "0,0", "14 ,"};
        lines.insert(lines.end(), body.begin(), body.end());
        write_lines("neweng.map", lines);
    }

    // Every text row of the screen, one after the other.
    static std::string all_rows() {
        std::string text;
        for (int row = 1; row <= 30; ++row) text += screen_row(row) + "\n";
        return text;
    }

    static int drawn_pixels() { return 640 * 480 - count_pixels(0); }
};

TEST_F(map_draw_test, the_example_map_draws_its_lines_and_names) {
    write_lines("neweng.map", {"43.0", "72.0", "200", "42.5", "71.0", "60", "0", "any heading", "0,0", "14 ,",
                               "100, 50", "120, 60", "0,0", "11 ,", "10, 10", "20, 20", "0,-1", "places",
                               "Alpha,42.4,71.1,100", "Bravo,42.3,71.8,20"});
    state.centre_on_home = 1;
    state.pan_x = 639;
    state.pan_y = 479;
    load_and_draw_map();

    EXPECT_FLOAT_EQ(state.map_ref_lat, 43.0f);
    EXPECT_FLOAT_EQ(state.map_ref_lon, 72.0f);
    EXPECT_EQ(state.map_scale, 200);
    EXPECT_FLOAT_EQ(state.map_center_lat, 42.5f);
    EXPECT_FLOAT_EQ(state.map_center_lon, 71.0f);
    EXPECT_EQ(state.map_radius_miles, 60);
    EXPECT_EQ(state.place_size_threshold, 32);
    // home (FN42li) lay at view (-447, -349) and is now the screen centre
    EXPECT_EQ(state.pan_x, 192);
    EXPECT_EQ(state.pan_y, 130);
    EXPECT_EQ(state.home_x, 0);
    EXPECT_EQ(state.home_y, 0);
    EXPECT_EQ(state.centre_on_home, 1) << "placing the cursor on home clears it, not the map";

    EXPECT_EQ(pixel(227, 159), 14);
    EXPECT_EQ(pixel(247, 169), 14);
    EXPECT_EQ(count_pixels(14), 21);
    EXPECT_EQ(pixel(137, 119), 11);
    EXPECT_EQ(pixel(147, 129), 11);
    EXPECT_EQ(count_pixels(11), 11);
    EXPECT_EQ(set_color(0), 11) << "the drawing colour stays that of the last polyline";
    EXPECT_EQ(screen_row(14), "               Bravo             Alpha");
}

TEST_F(map_draw_test, the_map_stays_open_and_is_read_again_from_the_start) {
    write_map({"0,0 ", "20,0", " 0,-1", "places", "Town,42.9,71.9,100"});
    load_and_draw_map();
    FILE* file = state.map_file;
    ASSERT_NE(file, nullptr);
    std::string first = all_rows();
    int first_pixels = drawn_pixels();
    clear_screen(0);
    load_and_draw_map();
    EXPECT_EQ(state.map_file, file);
    EXPECT_EQ(all_rows(), first);
    EXPECT_EQ(drawn_pixels(), first_pixels);
    EXPECT_NE(first.find("Town"), std::string::npos);
}

TEST_F(map_draw_test, a_short_file_sets_the_fields_it_reaches_and_draws_nothing) {
    const std::vector<std::string> full = {"44.0", "73.0", "100", "42.354", "71.042", "60", "0", "heading", "0,0",
                                           "14 ,", "0,0 ", "20,0", "0,-1", "places", "Town,42.9,71.9,100"};
    struct {
        size_t lines;
        bool drawn;
    } cases[] = {{0, false}, {3, false}, {8, false}, {9, false}, {10, false}, {13, true}, {14, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        clear_screen(0);
        if (state.map_file) fclose(state.map_file);
        state.map_file = nullptr;
        state.map_ref_lat = state.map_ref_lon = -1;
        state.map_scale = -1;
        write_lines("neweng.map", std::vector<std::string>(full.begin(), full.begin() + c.lines));
        load_and_draw_map();
        EXPECT_FLOAT_EQ(state.map_ref_lat, c.lines >= 1 ? 44.0f : -1.0f);
        EXPECT_FLOAT_EQ(state.map_ref_lon, c.lines >= 2 ? 73.0f : -1.0f);
        EXPECT_EQ(state.map_scale, c.lines >= 3 ? 100 : -1);
        EXPECT_EQ(drawn_pixels() > 0, c.drawn);
        EXPECT_EQ(all_rows().find("Town"), std::string::npos);
    }
}

TEST_F(map_draw_test, the_last_line_without_a_line_end_is_not_read) {
    write_file("neweng.map", "43.0\n72.0\n200\n42.354\n71.042\n60\n0\nh\n0,0\n14 ,\n0,0 \n20,0\n0,-1\np\n"
                             "Alpha,42.9,71.9,100\r\nBravo,42.8,71.9,100");
    load_and_draw_map();
    EXPECT_NE(all_rows().find("Alpha"), std::string::npos) << "a CR LF line end is a line end";
    EXPECT_EQ(all_rows().find("Bravo"), std::string::npos);
}

TEST_F(map_draw_test, only_the_first_three_characters_make_an_end_marker) {
    struct {
        const char* line;
        bool ends_section;
    } cases[] = {{" 0,5", true}, {"0,-7", true}, {"0,-1", true}, {"0,0 ", false}, {"0,5", false}, {" 0 5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        clear_screen(0);
        if (state.map_file) fclose(state.map_file);
        state.map_file = nullptr;
        // a segment from (0, 0) to (100, 0) when the line is a point, then one to (100, 100)
        write_map({"0,0 ", c.line, "100,0", "100,100", "0,-1", "places", "Town,42.9,71.9,100"});
        load_and_draw_map();
        EXPECT_EQ(pixel(319 + 100, 239 + 50) == 14, !c.ends_section);
        if (strcmp(c.line, "0,0 ") == 0) {
            EXPECT_EQ(pixel(319 + 50, 239), 14) << "the point (0, 0)";
        }
        EXPECT_NE(all_rows().find("Town"), std::string::npos) << "the place names follow either way";
    }
}

TEST_F(map_draw_test, point_lines_in_comma_and_blank_form) {
    struct {
        float zoom;
        const char *from, *to;
        int x0, y0, x1;  // screen pixels of the segment's ends, on one row
    } cases[] = {
        {1, "35 12", "45 12", 35, 12, 45},         // blank form: offset by half the pan, (-284, -227)
        {0.5f, "700,500", "710,500", 441, 281, 461},  // (122, 42) and (142, 42)
        {1, "700,491", "710,491", 380, 251, 390},   // comma form: (61, 12) and (71, 12)
        {1, "700 ,491", "710\t,491", 380, 251, 390}, // a comma after a blank still makes the comma form
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        clear_screen(0);
        if (state.map_file) fclose(state.map_file);
        state.map_file = nullptr;
        state.pan_x = 639;
        state.pan_y = 479;
        state.zoom = c.zoom;
        write_map({c.from, c.to, "0,-1"});
        load_and_draw_map();
        EXPECT_EQ(pixel(c.x0, c.y0), 14);
        EXPECT_EQ(pixel(c.x1, c.y0), 14);
        EXPECT_EQ(count_pixels(14), c.x1 - c.x0 + 1);
    }
}

TEST_F(map_draw_test, a_point_on_the_screen_edge_is_moved_to_not_joined) {
    // (300, 0) to (319, 0) is not drawn: 319 is not inside; (319, 0) to (300, 10) is.
    write_map({"300,0", "319,0", "300,10", "0,-1"});
    load_and_draw_map();
    EXPECT_EQ(count_pixels(14, 619, 239, 636, 239), 0);
    EXPECT_EQ(pixel(638, 239), 14);
    EXPECT_EQ(pixel(619, 249), 14);
}

TEST_F(map_draw_test, a_segment_entering_the_screen_is_drawn_from_outside) {
    write_map({"-1000,0", "0,0 ", "0,-1"});
    load_and_draw_map();
    EXPECT_EQ(count_pixels(14, 0, 239, 319, 239), 320);
}

TEST_F(map_draw_test, lan_modes_draw_the_first_polyline_and_colours_11_and_6) {
    // one horizontal segment per polyline, on its own row
    const std::vector<std::string> body = {"0,0 ", "50,0", "0,0", "4 ,", "0,10", "50,10", "0,0", "11 ,", "0,20",
                                           "50,20", "0,0", "6 ,", "0,30", "50,30", "0,-1"};
    struct {
        const char* mode;
        bool colour_4;
    } cases[] = {{"node LANs", false}, {"BBS LANs hold", false}, {"node", true}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        clear_screen(0);
        if (state.map_file) fclose(state.map_file);
        state.map_file = nullptr;
        copy_text(state.filter_mode, c.mode);
        write_map(body);
        load_and_draw_map();
        EXPECT_EQ(count_pixels(14), 51);
        EXPECT_EQ(count_pixels(4), c.colour_4 ? 51 : 0);
        EXPECT_EQ(count_pixels(11), 51);
        EXPECT_EQ(count_pixels(6), 51);
    }
}

TEST_F(map_draw_test, hidden_polylines_end_at_an_end_marker_or_the_end_of_the_file) {
    strcpy(state.filter_mode, "node LANs");
    write_map({"0,0 ", "50,0", "0,0", "4 ,", "0,10", "50,10", "0,-1", "places", "Town,42.9,71.9,100"});
    load_and_draw_map();
    EXPECT_EQ(count_pixels(4), 0);
    EXPECT_NE(all_rows().find("Town"), std::string::npos);

    fclose(state.map_file);
    state.map_file = nullptr;
    clear_screen(0);
    write_map({"0,0 ", "50,0", "0,0", "4 ,", "0,10", "50,10"});
    load_and_draw_map();
    EXPECT_EQ(count_pixels(14), 51);
}

TEST_F(map_draw_test, drawing_stops_after_4000_points_and_the_names_still_follow) {
    std::vector<std::string> body(4000, "5,5");
    body.push_back("100,100");  // the 4001st point would draw a long diagonal
    body.push_back("0,0");
    body.push_back("11 ,");
    body.push_back("0,20");
    body.push_back("50,20");
    body.push_back(" 0,-1");
    body.push_back("places");
    body.push_back("Town,42.9,71.9,100");
    write_map(body);
    load_and_draw_map();
    EXPECT_EQ(count_pixels(14), 1);
    EXPECT_EQ(count_pixels(11), 0);
    EXPECT_NE(all_rows().find("Town"), std::string::npos);
}

// The polylines read apart from the drawing, for the planner's web page: each part in
// degrees where the header puts its pixels (43 N, 72 W, 200 pixels a degree), cut where
// the drawing has no place for a point, and no further than the drawing reads.
TEST(map_polylines, are_read_in_degrees_as_the_drawing_reads_them) {
    struct part {
        int colour;
        std::vector<std::pair<int, int>> pixels;
    };
    std::vector<std::string> long_line;
    for (int i = 0; i < 4000; ++i) long_line.push_back(std::to_string(i) + ",7");
    long_line.push_back("100,100");  // the 4001st point line: past what the drawing reads
    long_line.push_back("0,-1");
    struct {
        const char* what;
        std::vector<std::string> body;
        std::vector<part> parts;
    } cases[] = {
        {"the example map",
         {"100, 50", "120, 60", "0,0", "11 ,", "10, 10", "20, 20", "0,-1", "places", "Alpha,42.4,71.1,100"},
         {{14, {{100, 50}, {120, 60}}}, {11, {{10, 10}, {20, 20}}}}},
        {"a blank-form point breaks the line", {"0,0 ", "10,0", "35 12", "20,0", "30,-5", "0,-1"},
         {{14, {{0, 0}, {10, 0}}}, {14, {{20, 0}, {30, -5}}}}},
        {"a single point is no line; a line without coordinates is passed over",
         {"5,5", "0,0", "11 ,", "1,1", "", "2,2", "0,-1"}, {{11, {{1, 1}, {2, 2}}}}},
        {"the end of the file after a separator", {"0,0 ", "10,0", "0,0"}, {{14, {{0, 0}, {10, 0}}}}},
        {"no end marker", {"0,0 ", "10,0", "0,0", "9 ,", "3,4", "5,6"}, {{14, {{0, 0}, {10, 0}}}, {9, {{3, 4}, {5, 6}}}}},
        {"4000 point lines", long_line, {{14, {}}}},
    };
    for (int i = 0; i < 4000; ++i) cases[5].parts[0].pixels.push_back({i, 7});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "43.0\n72.0\n200\n42.354\n71.042\n60\n0\ntest map\n0,0\n14 ,\n";
        for (const std::string& line : c.body) text += line + "\n";
        std::vector<part> read;
        for_each_map_polyline(text, [&](int colour, const std::vector<lat_lon>& points) {
            part p{colour, {}};
            for (lat_lon at : points) {
                // back to the pixel it came from
                p.pixels.push_back({static_cast<int>(std::lround((72.0 - at.lon) * 200)),
                                    static_cast<int>(std::lround((43.0 - at.lat) * 200))});
                EXPECT_NEAR(at.lat, 43.0 - p.pixels.back().second / 200.0, 1e-12);
                EXPECT_NEAR(at.lon, 72.0 - p.pixels.back().first / 200.0, 1e-12);
            }
            read.push_back(p);
        });
        ASSERT_EQ(read.size(), c.parts.size());
        for (size_t k = 0; k < read.size(); ++k) {
            EXPECT_EQ(read[k].colour, c.parts[k].colour) << "part " << k;
            EXPECT_EQ(read[k].pixels, c.parts[k].pixels) << "part " << k;
        }
    }
    int calls = 0;
    for_each_map_polyline("43.0\n72.0\n0\n42.354\n71.042\n60\n0\nno scale\n0,0\n14 ,\n0,0 \n5,5\n0,-1\n",
                          [&](int, const std::vector<lat_lon>&) { ++calls; });
    for_each_map_polyline("43.0\n72.0\n200\n42.354\n", [&](int, const std::vector<lat_lon>&) { ++calls; });
    EXPECT_EQ(calls, 0) << "a map without a scale places nothing; a short header holds no line";

    map_header header;
    ASSERT_TRUE(read_map_header("50.842857\r\n79.73\r\n70\r\n44.0\r\n70.6\r\n250\r\n0\r\nNew England\r\n", header));
    EXPECT_FLOAT_EQ(header.ref_lat, 50.842857f);
    EXPECT_FLOAT_EQ(header.ref_lon, 79.73f);
    EXPECT_EQ(header.scale, 70);
    EXPECT_FLOAT_EQ(header.centre_lat, 44.0f);
    EXPECT_FLOAT_EQ(header.centre_lon, 70.6f);
    EXPECT_EQ(header.radius_miles, 250);
    EXPECT_FALSE(read_map_header("50.8\n79.7\n70\n44.0\n70.6\n250\n0\n", header)) << "no line 8";
}

TEST_F(map_draw_test, names_need_half_the_threshold_which_follows_the_zoom) {
    // sizes 8, 15, 16 and 32 at view points (-60, -60), (-20, -20), (20, 20), (60, 60) at zoom 1
    const std::vector<std::string> places = {"0,-1", "places", "Size8,43.3,72.3,8", "Size15,43.1,72.1,15",
                                             "Size16,42.9,71.9,16", "Size32,42.7,71.7,32"};
    struct {
        int zoom_in, zoom_out;
        float zoom;
        int16_t threshold;
        const char* shown;  // which of the four names are written
    } cases[] = {
        {0, 0, 1, 32, "0011"},   {1, 0, 0.5f, 16, "1111"}, {0, 0, 0.5f, 16, "1111"},
        {0, 1, 1, 32, "0011"},   {0, 1, 2, 64, "0001"},    {1, 0, 1, 32, "0011"},
    };
    const char* names[] = {"Size8", "Size15", "Size16", "Size32"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "to zoom " << c.zoom);
        clear_screen(0);
        state.zoom_in_request = static_cast<int16_t>(c.zoom_in);
        state.zoom_out_request = static_cast<int16_t>(c.zoom_out);
        write_map(places);
        load_and_draw_map();
        EXPECT_FLOAT_EQ(state.zoom, c.zoom);
        EXPECT_EQ(state.zoom_in_request, 0);
        EXPECT_EQ(state.zoom_out_request, 0);
        EXPECT_EQ(state.place_size_threshold, c.threshold);
        std::string text = all_rows();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(text.find(names[i]) != std::string::npos, c.shown[i] == '1') << names[i];
    }
}

TEST_F(map_draw_test, zoom_stays_within_its_limits) {
    write_map({"0,-1"});
    state.zoom = 4;
    state.zoom_out_request = 1;
    load_and_draw_map();
    EXPECT_FLOAT_EQ(state.zoom, 4);
    state.zoom = 0.125f;
    state.zoom_in_request = 1;
    load_and_draw_map();
    EXPECT_FLOAT_EQ(state.zoom, 0.125f);
    EXPECT_EQ(state.zoom_in_request, 0);
}

TEST_F(map_draw_test, names_stand_left_of_and_above_their_point_inside_the_text_area) {
    write_map({"0,-1", "places",
               "Edge,43.1,70.55,100",     // col 76: within its own length of the right edge
               "Fits,43.3,70.59,100",     // col 75: written from column 71
               "Leftmost,42.6,73.5,100",  // col 3: from column 1, not left of it
               "Top,44.15,71.9,100",      // row 0
               "Bottom,41.775,71.9,100",  // row 29
               "Last,41.85,71.0,100",     // row 28
               "NoComma 42.9 71.9 100", "Short,42.9,71.9", "Alone,42.9,71.5,100"});
    load_and_draw_map();
    std::string text = all_rows();
    EXPECT_EQ(text.find("Edge"), std::string::npos);
    EXPECT_EQ(screen_row(11).substr(70), "Fits");
    EXPECT_EQ(screen_row(19), "Leftmost");
    EXPECT_EQ(text.find("Top"), std::string::npos);
    EXPECT_EQ(text.find("Bottom"), std::string::npos);
    EXPECT_EQ(screen_row(28), std::string(60, ' ') + "Last");
    EXPECT_EQ(text.find("NoComma"), std::string::npos);
    EXPECT_EQ(text.find("Short"), std::string::npos) << "a place needs three numbers of its own";
    EXPECT_NE(text.find("Alone"), std::string::npos);
}

TEST_F(map_draw_test, home_off_the_map_is_asked_about_once) {
    write_map({"0,0 ", "20,0", "0,-1"});
    copy_text(state.home_location_text, "FN20aa");
    state.home_x = state.home_y = 7;
    set_keys("key n\n");
    EXPECT_THROW(
        try { load_and_draw_map(); } catch (const program_exit& e) {
            EXPECT_EQ(e.code, 1);
            throw;
        },
        program_exit);
    EXPECT_EQ(screen_row(1), "Your location does not fall on the map. Shall we continue? y/n: n");

    set_keys("key y\n");
    load_and_draw_map();
    EXPECT_EQ(state.off_map_acknowledged, 1);
    EXPECT_EQ(state.home_x, 0);
    EXPECT_EQ(state.home_y, 0);
    EXPECT_EQ(count_pixels(14), 21) << "the map is drawn after the answer";
    load_and_draw_map();  // no key left: a second question would end the test with code 3

    copy_text(state.home_location_text, "FN42li");
    load_and_draw_map();
    EXPECT_EQ(state.off_map_acknowledged, 0) << "a map that holds home asks again later";
}

TEST_F(map_draw_test, home_in_degrees_is_placed_at_its_subsquare_centre) {
    write_map({"0,-1"});
    state.home_is_grid = 0;
    copy_text(state.home_location_text, "42.36");
    copy_text(state.home_longitude_text, "71.06");
    load_and_draw_map();
    EXPECT_STREQ(state.grid_input, "FN42LI");
    // FN42li's centre, 42 + 17/48 N 71 + 1/24 W, lies at view (191, 129)
    EXPECT_EQ(state.home_x, 191);
    EXPECT_EQ(state.home_y, 129);
}

TEST_F(map_draw_test, a_missing_map_offers_to_quit_or_falls_back) {
    write_map({"0,0 ", "20,0", "0,-1"});
    copy_text(state.map_path, "boston.map");
    set_keys("key n\n");
    load_and_draw_map();
    EXPECT_STREQ(state.map_path, "neweng.map");
    EXPECT_EQ(count_pixels(14), 21);
    EXPECT_EQ(screen_row(1), "") << "the question is cleared before the map is drawn";

    fclose(state.map_file);
    state.map_file = nullptr;
    copy_text(state.map_path, "boston.map");
    set_keys("key Y\n");
    EXPECT_THROW(
        try { load_and_draw_map(); } catch (const program_exit& e) {
            EXPECT_EQ(e.code, 1);
            throw;
        },
        program_exit);
    EXPECT_EQ(screen_row(1), "Cannot find file boston.map.");
    EXPECT_EQ(screen_row(2), "Shall we quit?");
    EXPECT_EQ(screen_row(3), "Y");
}

TEST_F(map_draw_test, a_map_named_in_another_letter_case_is_found) {
    write_map({"0,0 ", "20,0", "0,-1"});
    copy_text(state.map_path, "NEWENG.MAP");
    load_and_draw_map();
    EXPECT_EQ(count_pixels(14), 21);
}

TEST(place_threshold, is_the_largest_power_of_two_not_above_the_radius) {
    struct {
        int16_t radius, threshold;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {60, 32}, {100, 64}, {127, 64}, {128, 128}, {250, 128}, {32767, 16384}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        EXPECT_EQ(base_place_threshold(c.radius), c.threshold);
    }
}

}  // namespace
