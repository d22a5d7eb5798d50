// SPDX-License-Identifier: GPL-3.0-or-later
// Reading places, their sizes and keeping names apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "frame.h"
#include "make_place.h"
#include "place_sizes.h"
#include "places.h"
#include "scratch_dir.h"

namespace {

std::string temp_file(const std::string& name, const std::string& content) {
    std::string path = test_dir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string geonames_line(const std::string& name, const std::string& ascii, double lat, double lon,
                          const std::string& feature_class, const std::string& code, const std::string& admin1,
                          long population) {
    char line[512];
    snprintf(line, sizeof line, "1\t%s\t%s\t\t%.5f\t%.5f\t%s\t%s\tUS\t\t%s\t\t\t\t%ld\t\t10\tAmerica/New_York\t2020-01-01\n",
             name.c_str(), ascii.c_str(), lat, lon, feature_class.c_str(), code.c_str(), admin1.c_str(), population);
    return line;
}

}  // namespace

TEST(read_geonames, takes_populated_places_in_the_box_only) {
    std::string path = temp_file("cities.txt", geonames_line("Worcester", "Worcester", 42.2626, -71.8023, "P", "PPLA2", "MA", 182544) +
                                                   geonames_line("South Boston", "South Boston", 42.33, -71.05, "P", "PPLX", "MA", 571281) +
                                                   geonames_line("Mount Monadnock", "Mount Monadnock", 42.86, -72.11, "T", "MT", "NH", 0) +
                                                   geonames_line("Montréal", "Montreal", 45.5, -73.57, "P", "PPLA2", "10", 1600000) +
                                                   geonames_line("Middlebury (village)", "Middlebury (village)", 44.01, -73.17, "P", "PPL", "VT", 6500));
    std::vector<place> places;
    std::string error;
    ASSERT_TRUE(read_geonames(path, -74, 41, -70, 46, places, error)) << error;
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].name, "Worcester");
    EXPECT_DOUBLE_EQ(places[0].lon, -71.8023);
    EXPECT_EQ(places[0].population, 182544);
    EXPECT_EQ(places[0].admin1, "MA");
    EXPECT_EQ(places[1].name, "Montr\x82" "al");  // the accent as code page 437 has it
    EXPECT_EQ(places[2].name, "Middlebury");
    places.clear();
    ASSERT_TRUE(read_geonames(path, -72, 41, -70, 43, places, error));
    EXPECT_EQ(places.size(), 1u);
}

TEST(read_geonames, refuses_a_file_that_is_not_the_dump) {
    std::vector<place> places;
    std::string error;
    std::string path = temp_file("short.txt", geonames_line("A", "A", 1, 1, "P", "PPL", "MA", 1) + "x\ty\n");
    EXPECT_FALSE(read_geonames(path, -180, -90, 180, 90, places, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(read_geonames(test_dir() + "missing.txt", -180, -90, 180, 90, places, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(read_place_list, reads_names_west_positive_or_with_hemisphere_letters) {
    std::string path = temp_file("own.csv", "# our places\nname,lat,lon,size\nHilltop, 42.5,71.25,64\r\nParis,48.85N,2.35E,8\n");
    std::vector<place> places;
    std::string error;
    ASSERT_TRUE(read_place_list(path, places, error)) << error;
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].name, "Hilltop");
    EXPECT_DOUBLE_EQ(places[0].lat, 42.5);
    EXPECT_DOUBLE_EQ(places[0].lon, -71.25);
    EXPECT_EQ(places[0].size, 64);
    EXPECT_DOUBLE_EQ(places[1].lon, 2.35);
    EXPECT_FALSE(is_geonames_file(path));
}

TEST(read_place_list, names_the_line_at_fault) {
    for (const char* bad : {"Hilltop,42.5,71.25\n", "Hilltop,42.5,71.25,64\nValley,north,71,8\n", "Hilltop,95,71,8\n"}) {
        SCOPED_TRACE(bad);
        std::vector<place> places;
        std::string error;
        EXPECT_FALSE(read_place_list(temp_file("bad.csv", bad), places, error));
        EXPECT_NE(error.find("expected name,lat,lon,size"), std::string::npos) << error;
    }
}

TEST(name_to_cp437, keeps_what_the_code_page_has_and_strips_accents_it_lacks) {
    EXPECT_EQ(name_to_cp437("Qu\xC3\xA9" "bec", 40), "Qu\x82" "bec");
    EXPECT_EQ(name_to_cp437("\xC5\x81" "ask", 40), "Lask");  // no Polish L in code page 437
    EXPECT_EQ(name_to_cp437("Ville, la", 40), "Ville  la");  // a comma would end the name
    EXPECT_EQ(name_to_cp437("\xE6\x9D\xB1" "x", 40), "?x");
    EXPECT_EQ(name_to_cp437("Averyveryverylongname", 8), "Averyver");
}

TEST(size_from_population, follows_population_distance_capitals_and_regions) {
    std::vector<place> places = {
        make_place("Big", 42.0, -72.0, 250000),    // no more populous place
        make_place("Near", 42.0, -71.8, 10000),    // 10.3 miles from Big
        make_place("Capital", 43.0, -72.0, 900),   // 69 miles from Big, and a capital
        make_place("Abroad", 42.0, -70.0, 40000),  // 103 miles from Big, outside the own regions
    };
    for (place& p : places) {
        p.country = "US";
        p.admin1 = "MA";
    }
    places[2].feature = "PPLA";
    places[3].admin1 = "NH";
    size_from_population(places, {"US.MA"});
    EXPECT_EQ(places[0].size, 1024);  // 0.7 * 500 * 3 = 1050
    EXPECT_EQ(places[1].size, 32);    // min(0.7 * 100 * 1.103, 5 * 10.3) = 51
    EXPECT_EQ(places[2].size, 128);   // 0.7 * 30 * 1.69 = 35, raised for a capital
    EXPECT_EQ(places[3].size, 64);    // min(0.7 * 200 * 2.03, 5 * 103) = 284 -> 256, a quarter
    size_from_population(places, {"MA", "NH"});
    EXPECT_EQ(places[3].size, 256);
    size_from_population(places, {});
    EXPECT_EQ(places[3].size, 256);
}

TEST(size_from_population, a_city_near_a_larger_one_and_a_seat_of_government_show_early) {
    // GeoNames' figures: Lakewood, Colorado, 7 miles from Denver; The Hague (PPLG) 13
    // miles from Rotterdam.
    std::vector<place> places = {
        make_place("Denver", 39.7392, -104.9847, 715522),
        make_place("Lakewood", 39.7047, -105.0814, 152597),
        make_place("Rotterdam", 51.9225, 4.4792, 598199),
        make_place("The Hague", 52.0767, 4.2986, 474292),
    };
    places[3].feature = "PPLG";
    size_from_population(places, {});
    EXPECT_EQ(places[1].size, 64);  // min(0.7 * 391 * 1.06, max(5 * 5.5, 152597 / 2000)) = 76
    EXPECT_EQ(places[3].size, 128);
}

TEST(size_cut, is_half_the_power_of_two_below_radius_times_zoom) {
    EXPECT_EQ(size_cut(60, 1), 16);
    EXPECT_EQ(size_cut(60, 0.5), 8);
    EXPECT_EQ(size_cut(60, 2), 32);
    EXPECT_EQ(size_cut(250, 0.125), 8);
    EXPECT_EQ(size_cut(28, 0.125), 1);
}

// A map of radius 100 at 100 pixels a degree: cuts 128, 64, 32, 16, 8 and 4 from zoom 4
// to zoom 1/8. Two four-letter names 20 map pixels apart on one row collide while their
// boxes (32 x zoom wide, with two cells of 8 x zoom between) do not fit: above 20 / 48.
TEST(declutter, the_lesser_of_two_colliding_names_waits_for_a_closer_zoom) {
    map_frame frame = make_frame(42, -72, 100, 100);
    std::vector<place> places = {make_place("Bcde", 42, -71.8, 5000, 128), make_place("Abcd", 42, -72, 9000, 128),
                                 make_place("Away", 52, -72, 9000, 128)};
    declutter(places, frame, {});
    ASSERT_EQ(places.size(), 2u);  // Away lies outside the map's box
    EXPECT_EQ(places[1].name, "Abcd");  // the more important name is written last
    EXPECT_EQ(places[1].size, 128);
    EXPECT_EQ(places[0].name, "Bcde");
    EXPECT_EQ(places[0].size, 8);
}

TEST(declutter, where_names_collide_the_larger_place_wins_whatever_its_size) {
    // Large (300,000 people, size 64) and Small (5,000, size 128), 20 map pixels apart on
    // one row: Large keeps its zoom, Small waits until its box clears Large's.
    map_frame frame = make_frame(42, -72, 100, 100);
    std::vector<place> places = {make_place("Small", 42, -71.8, 5000, 128), make_place("Large", 42, -72, 300000, 64)};
    declutter(places, frame, {});
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1].name, "Large");
    EXPECT_EQ(places[1].size, 64);
    EXPECT_EQ(places[0].size, 8);
}

TEST(declutter, names_a_row_apart_do_not_collide) {
    // 20 map pixels apart north to south: on rows of their own from zoom 1, where a row is
    // 16 pixels high; at zoom 2 the lesser one would share a row.
    map_frame frame = make_frame(42, -72, 100, 100);
    std::vector<place> places = {make_place("Lower", 42, -72, 5000, 64), make_place("Upper", 42.2, -72, 9000, 64)};
    declutter(places, frame, {});
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1].name, "Upper");
    EXPECT_EQ(places[1].size, 64);
    EXPECT_EQ(places[0].size, 32);
}

TEST(declutter, names_that_never_fit_and_sizes_below_every_zoom_are_dropped) {
    map_frame frame = make_frame(42, -72, 100, 100);
    std::vector<place> places = {make_place("Same", 42, -72, 9000, 128), make_place("Spot", 42, -72, 100, 128),
                                 make_place("Tiny", 43, -72, 100, 3)};
    declutter(places, frame, {});
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].name, "Same");
}

TEST(declutter, a_minor_name_over_the_coast_waits_and_a_major_one_stays) {
    map_frame frame = make_frame(42, -72, 100, 100);
    // A coast line through the text cells of both names, 10 map pixels left of the places.
    int x = static_cast<int>(frame.centre_x) - 10, y = static_cast<int>(frame.centre_y);
    map_line coast = {{x, y - 300}, {x, y + 300}};
    // Minor shows from zoom 1/4 (cut 8), where its five cells span 10 map pixels and
    // touch the line; at 1/8 they span 5.
    std::vector<place> places = {make_place("Minor", 42, -72, 100, 8), make_place("Major", 41, -72, 100000, 512)};
    declutter(places, frame, {coast});
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1].name, "Major");
    EXPECT_EQ(places[1].size, 512);  // at least twice the cut at every zoom: it may cover the coast
    EXPECT_EQ(places[0].size, 4);
}
