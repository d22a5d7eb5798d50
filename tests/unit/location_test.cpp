// SPDX-License-Identifier: GPL-3.0-or-later
// The location forms as the program reads them: the table of forms that the planner's
// tests read too, through the drawing's decoding and through the position query.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/state.h"
#include "core/text.h"
#include "geo/geo.h"
#include "geo/location.h"
#include "location_cases.h"
#include "servers/query.h"
#include "servers/symbols.h"
#include "test_support.h"

namespace {

using location_test = program_test;

TEST_F(location_test, every_form_decodes_to_its_position_or_to_none) {
    for (const location_case& c : location_cases) {
        SCOPED_TRACE(c.field);
        state.work_lat = state.work_lon = 1234;
        EXPECT_EQ(decode_location(c.field), c.placed);
        if (!c.placed) continue;
        EXPECT_FLOAT_EQ(state.work_lat, static_cast<float>(c.lat));
        EXPECT_FLOAT_EQ(state.work_lon, static_cast<float>(c.lon));
    }
}

// The grid square a position falls in, as the status line gives the cursor's.
std::string square_of(double lat, double lon) {
    state.work_lat = static_cast<float>(lat);
    state.work_lon = static_cast<float>(lon);
    latlon_to_grid();
    return state.grid_square;
}

TEST_F(location_test, the_query_lists_a_degrees_location_in_its_square_only) {
    for (const location_case& c : location_cases) {
        if (!strchr(c.field, '<') || strchr(c.field, '[') || !c.placed) continue;
        SCOPED_TRACE(c.field);
        program_state fresh;
        state = fresh;
        copy_text(state.server_table[0], "145.01");
        copy_text(state.server_table[1], "K1");
        copy_text(state.server_table[2], "Place");
        copy_text(state.server_table[3], c.field);
        state.server_string_count = 4;
        copy_text(state.cursor_grid, square_of(c.lat, c.lon).c_str());
        position_query();
        EXPECT_EQ(state.query_line_count, 1) << state.cursor_grid;
        // a square one subsquare of latitude further north (or south, at the pole)
        copy_text(state.cursor_grid, square_of(c.lat + (c.lat < 89 ? 0.05 : -0.05), c.lon).c_str());
        position_query();
        EXPECT_EQ(state.query_line_count, 0) << state.cursor_grid;
    }
}

TEST_F(location_test, the_query_finds_no_refused_form_where_it_once_was_misread) {
    // <423.5/07105.5> was read as 42 03.5 N, 71 05.5 W; <5205.4/0507.3> as 52 05.4 N,
    // 50 07.3 W; now neither gives a position.
    const struct {
        const char* field;
        double old_lat, old_lon;
    } cases[] = {{"<423.5/07105.5>", dm(42, 3.5), dm(71, 5.5)}, {"<5205.4/0507.3>", dm(52, 5.4), dm(50, 7.3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        copy_text(state.server_table[0], "145.01");
        copy_text(state.server_table[3], c.field);
        state.server_string_count = 4;
        copy_text(state.cursor_grid, square_of(c.old_lat, c.old_lon).c_str());
        position_query();
        EXPECT_EQ(state.query_line_count, 0);
        EXPECT_FALSE(read_location(c.field).placed);
        EXPECT_NE(read_location(c.field).problem, nullptr);
    }
}

TEST_F(location_test, a_refused_form_names_what_is_wrong) {
    const struct {
        const char* field;
        const char* problem_holds;
    } cases[] = {
        {"<4260.0/07105.5>", "minutes of 60"},      {"<9000.1/07105.5>", "beyond 90"},
        {"<4221.5/-36100.0>", "beyond 360"},        {"<423.5/07105.5>", "two places of degrees"},
        {"<4221.5/7105.5>", "three places of degrees"}, {"<4221.5x/07105.5>", "latitude after"},
        {"<4221.5/07105.5", "longitude after"},     {"[ZZ42aa]", "A-R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const char* problem = read_location(c.field).problem;
        ASSERT_NE(problem, nullptr);
        EXPECT_NE(std::string(problem).find(c.problem_holds), std::string::npos) << problem;
    }
}

}  // namespace
