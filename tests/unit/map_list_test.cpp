// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>

#include "core/text.h"
#include "map/map_list.h"
#include "core/state.h"
#include "platform/graphics.h"
#include "test_support.h"

namespace {

// The cursor at 42.3 N 71.0 W: 79.2 miles from the centre of neweng.map, 39.1 from
// mass.map and 8.2 from boston.map.
class map_list_test : public viewer_test {
protected:
    void SetUp() override {
        viewer_test::SetUp();
        state.cursor_lat = 42.3f;
        state.cursor_lon = 71.0f;
        state.centre_on_home = 0;
        write_lines("maplist.usa", {"* maps of the region, largest first", "neweng.map,43.5,71.0,250",
                                    "mass.map,42.3,71.8,80", "boston.map,42.4,71.1,20"});
    }

    void choose(const char* map_path, int16_t radius, float zoom) {
        copy_text(state.map_path, map_path);
        copy_text(state.previous_map_path, "neweng.map");
        state.map_radius_miles = radius;
        state.zoom = zoom;
        state.centre_on_home = state.off_map_acknowledged = 0;
        state.map_file = tmpfile();
        choose_map_from_list();
    }
};

TEST_F(map_list_test, the_examples_of_the_map_list) {
    struct {
        const char* map_path;
        int16_t radius;
        float zoom;
        const char* chosen;  // nullptr: no choice
    } cases[] = {
        {"NET\\MAPS\\NEWENG.MAP", 250, 0.5f, "NET\\MAPS\\MASS.MAP"},
        {"NET\\MAPS\\BOSTON.MAP", 20, 2, "NET\\MAPS\\MASS.MAP"},
        {"NET\\MAPS\\BOSTON.MAP", 20, 0.5f, nullptr},
        {"net/maps/mass.map", 80, 4, "NET/MAPS/NEWENG.MAP"},
        {"net/maps/mass.map", 80, 0.25f, "NET/MAPS/BOSTON.MAP"},
        {"neweng.map", 250, 0.125f, "MASS.MAP"},
        {"data/neweng.map", 250, 0.5f, "DATA/MASS.MAP"},
        {"other.map", 100, 2, "BOSTON.MAP"},  // not in the list: every entry is considered
        {"other.map", 100, 0.5f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.map_path << " at zoom " << c.zoom);
        std::string upper = c.map_path;
        for (char& ch : upper) ch = static_cast<char>(toupper(ch));
        choose(c.map_path, c.radius, c.zoom);
        EXPECT_EQ(state.map_file, nullptr);
        if (c.chosen) {
            EXPECT_STREQ(state.map_path, c.chosen);
            EXPECT_EQ(state.previous_map_path, upper);
            EXPECT_FLOAT_EQ(state.zoom, 1);
            EXPECT_EQ(state.centre_on_home, 1);
            EXPECT_EQ(state.off_map_acknowledged, 1);
        } else {
            EXPECT_EQ(state.map_path, upper) << "only the upper case changes";
            EXPECT_STREQ(state.previous_map_path, "neweng.map");
            EXPECT_FLOAT_EQ(state.zoom, c.zoom);
            EXPECT_EQ(state.centre_on_home, 0);
        }
    }
}

TEST_F(map_list_test, at_zoom_1_or_without_a_list_nothing_happens) {
    choose("net/maps/neweng.map", 250, 1);
    EXPECT_NE(state.map_file, nullptr) << "the list is not even opened";
    EXPECT_STREQ(state.map_path, "net/maps/neweng.map");
    fclose(state.map_file);

    copy_text(state.map_list_path, "maplists/maplist.usa");
    choose("net/maps/neweng.map", 250, 0.5f);
    EXPECT_NE(state.map_file, nullptr);
    EXPECT_STREQ(state.map_path, "net/maps/neweng.map");
}

TEST_F(map_list_test, entries_need_a_lower_case_map_and_four_values) {
    write_lines("maplist.usa", {"neweng.map,43.5,71.0,250", "* mass.map,42.3,71.8,80", "NH.MAP,42.3,71.0,80",
                                "short.map,42.3,71.0", "a-name-of-twenty-ch.map,42.3,71.0,80", "vt.map 42.3 71.0 0x50",
                                "boston.map,42.4,71.1,20"});
    choose("NEWENG.MAP", 250, 0.5f);
    EXPECT_STREQ(state.map_path, "VT.MAP") << "0x50 is a radius of 80";
}

TEST_F(map_list_test, the_zoom_out_search_compares_with_the_best_distance_in_whole_miles) {
    // far.map lies 8.7 miles from the cursor, near.map 8.3: not below 8, so far.map stays
    write_lines("maplist.usa", {"far.map,42.4318,71.0,100", "near.map,42.4258,71.0,100", "boston.map,42.4,71.1,20"});
    choose("BOSTON.MAP", 20, 2);
    EXPECT_STREQ(state.map_path, "FAR.MAP");

    write_lines("maplist.usa", {"far.map,42.4318,71.0,100", "nearer.map,42.4,71.0,100", "boston.map,42.4,71.1,20"});
    choose("BOSTON.MAP", 20, 2);
    EXPECT_STREQ(state.map_path, "NEARER.MAP") << "6.6 miles is below 8";
}

TEST_F(map_list_test, a_centre_exactly_a_radius_away_qualifies_only_when_zooming_out) {
    // the cursor on the centre of a map of radius 0: d = 0 = radius
    write_lines("maplist.usa", {"point.map,42.3,71.0,0", "middle.map,43.5,71.0,250", "other.map,42.3,71.0,0"});
    choose("MIDDLE.MAP", 250, 2);
    EXPECT_STREQ(state.map_path, "POINT.MAP");
    choose("MIDDLE.MAP", 250, 0.5f);
    EXPECT_STREQ(state.map_path, "MIDDLE.MAP");
}

TEST_F(map_list_test, a_new_path_too_long_for_the_map_path_is_not_taken) {
    write_lines("maplist.usa", {"neweng.map,43.5,71.0,250", "massachusetts.map,42.3,71.8,80"});
    choose("a/long/directory/with/maps/neweng.map", 250, 0.5f);
    EXPECT_STREQ(state.map_path, "A/LONG/DIRECTORY/WITH/MAPS/NEWENG.MAP");
    EXPECT_FLOAT_EQ(state.zoom, 0.5f);
    EXPECT_EQ(state.map_file, nullptr);
}

}  // namespace

namespace {

// The planner's pictures: the smallest map whose circle holds a circle whole. The
// cursor's point is 79.2 miles from neweng.map's centre, 39.1 from mass.map's and
// 8.2 from boston.map's.
TEST_F(map_list_test, the_smallest_map_that_holds_a_circle_whole) {
    struct {
        double radius_miles;
        const char* chosen;  // nullptr: none holds it
    } cases[] = {{0, "boston.map"}, {11.7, "boston.map"}, {11.9, "mass.map"}, {40.8, "mass.map"},
                 {41, "neweng.map"}, {170.7, "neweng.map"}, {171, nullptr}};
    std::vector<map_entry> entries;
    ASSERT_TRUE(read_map_list(entries));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius_miles);
        char name[20] = "";
        bool found = smallest_map_holding(entries, 42.3f, 71.0f, c.radius_miles, name);
        EXPECT_EQ(found, c.chosen != nullptr);
        if (c.chosen) {
            EXPECT_STREQ(name, c.chosen);
        }
    }
    char name[20] = "";
    EXPECT_FALSE(smallest_map_holding({}, 42.3f, 71.0f, 0, name));
    copy_text(state.map_list_path, "none.usa");
    errno = 0;
    EXPECT_FALSE(read_map_list(entries));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(entries.empty());
}

// In the directory a choice after m would take, and named as the list and map_path
// write it, not in the upper case of the viewer's choice.
TEST_F(map_list_test, a_listed_map_is_used_from_the_current_map_directory) {
    struct {
        const char* current;
        const char* listed;
        const char* used;
    } cases[] = {
        {"maps/nederland.map", "randstad.map", "maps/randstad.map"},
        {"Data/Maps/nederland.map", "Randstad.MAP", "Data/Maps/Randstad.MAP"},
        {"nz.map", "nz.map", "nz.map"},
        {"regions/east/nederland.map", "randstad.map", "regions/east/randstad.map"},
        {"oldmaps_2020/nederland.map", "randstad.map", "oldmaps_randstad.map"},  // as the viewer's MAPS finds it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        copy_text(state.map_path, c.current);
        state.zoom = 2;
        state.centre_on_home = 0;
        use_listed_map(c.listed);
        EXPECT_STREQ(state.map_path, c.used);
        EXPECT_EQ(state.zoom, 1.0f);
        EXPECT_EQ(state.centre_on_home, 1);
    }
}

}  // namespace
