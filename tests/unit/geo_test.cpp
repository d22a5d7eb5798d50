// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/state.h"
#include "geo/geo.h"

namespace {

struct geo_test : ::testing::Test {
    void SetUp() override { state = program_state{}; }
};

TEST_F(geo_test, grid_squares_convert_to_subsquare_centres_and_back) {
    struct {
        const char* grid;
        double lat, lon;
        const char* back;
    } cases[] = {
        {"FN42ab", 42 + 1.0 / 16, 71 + 23.0 / 24, "fn42ab"},
        {"fn42li", 42 + 17.0 / 48, 71 + 1.0 / 24, "fn42li"},
        {"JJ00aa", 1.25 / 60, -2.5 / 60, "jj00aa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        memcpy(state.grid_input, c.grid, 6);
        grid_to_latlon();
        EXPECT_FLOAT_EQ(state.work_lat, static_cast<float>(c.lat));
        EXPECT_FLOAT_EQ(state.work_lon, static_cast<float>(c.lon));
        latlon_to_grid();
        EXPECT_STREQ(state.grid_square, c.back);
    }
}

TEST_F(geo_test, positions_fall_into_the_square_to_their_north_east) {
    struct {
        float lat, lon;
        const char* grid;
    } cases[] = {
        {42.4f, 71.1f, "fn42kj"},  {42.4f, -71.1f, "mn52nj"}, {0, 0, "jj00aa"},
        {0, -0.01f, "jj00aa"},     {0, 0.01f, "ij90xa"},      {42.0f, 72.0f, "fn42aa"},
        {41.99f, 71.99f, "fn41ax"}, {-89.99f, 179.99f, "aa00aa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        state.work_lat = c.lat;
        state.work_lon = c.lon;
        latlon_to_grid();
        EXPECT_STREQ(state.grid_square, c.grid);
    }
}

TEST_F(geo_test, distance_uses_66_miles_per_degree) {
    memcpy(state.grid_input, "FN42li", 6);
    grid_to_latlon();
    distance_miles_to(43.5f, 71.5f);
    EXPECT_NEAR(state.distance_miles, 78.8, 0.05);
    distance_miles_to(state.work_lat, state.work_lon);
    EXPECT_EQ(state.distance_miles, 0.0);
}

// The distance as it stood before longitudes east of Greenwich were taken into account:
// New England's distances must stay these to the bit.
double plain_distance(float lat, float lon, float work_lat, float work_lon) {
    const double k = 0.017453;
    float d_lon = static_cast<float>(static_cast<double>(work_lon) - lon);
    float d_lat = static_cast<float>(static_cast<double>(work_lat) - lat);
    double mean = (static_cast<double>(lat) + work_lat) * k / 2;
    float degrees = static_cast<float>(acos(cos(d_lon * k * cos(mean)) * cos(d_lat * k)) * 57.29578);
    return 66.0 * degrees;
}

TEST_F(geo_test, new_england_distances_are_unchanged_to_the_bit) {
    int pairs = 0;
    for (float lat1 = 40.0f; lat1 <= 47.5f; lat1 += 0.37f)
        for (float lon1 = 66.5f; lon1 <= 74.0f; lon1 += 0.41f)
            for (float lat2 = 40.1f; lat2 <= 47.5f; lat2 += 1.13f)
                for (float lon2 = 66.7f; lon2 <= 74.0f; lon2 += 1.07f) {
                    state.work_lat = lat2;
                    state.work_lon = lon2;
                    distance_miles_to(lat1, lon1);
                    ASSERT_EQ(state.distance_miles, plain_distance(lat1, lon1, lat2, lon2))
                        << lat1 << " " << lon1 << " to " << lat2 << " " << lon2;
                    ++pairs;
                }
    EXPECT_GT(pairs, 15000);
}

TEST_F(geo_test, east_longitudes_are_as_near_in_either_form) {
    // Utrecht (5.12 E) from a map centre at 5.30 E, written -5.30 or 354.70, and with the
    // cursor form 354.88; and two points a degree apart across the date line.
    struct {
        float lat, lon, work_lat, work_lon;
        double miles;
    } cases[] = {
        {52.15f, -5.30f, 52.09f, 354.88f, 8.3},
        {52.15f, -5.30f, 52.09f, -5.12f, 8.3},
        {52.15f, 354.70f, 52.09f, -5.12f, 8.3},
        {0.0f, 179.5f, 0.0f, -179.5f, 66.0},
    };
    for (const auto& c : cases) {
        state.work_lat = c.work_lat;
        state.work_lon = c.work_lon;
        distance_miles_to(c.lat, c.lon);
        EXPECT_NEAR(state.distance_miles, c.miles, 0.05) << c.lon << " to " << c.work_lon;
    }
}

TEST_F(geo_test, projection_truncates_toward_zero_and_inverts) {
    state.map_ref_lat = 45;
    state.map_ref_lon = 74;
    state.map_scale = 200;
    state.pan_x = 639;
    state.pan_y = 479;
    memcpy(state.grid_input, "FN42li", 6);
    grid_to_latlon();
    view_point p = latlon_to_view(state.work_lat, state.work_lon);
    EXPECT_EQ(p.x, -47);
    EXPECT_EQ(p.y, 50);
    lat_lon back = view_to_latlon(-47, 50);
    EXPECT_DOUBLE_EQ(back.lat, 45 - 529.0 / 200);
    EXPECT_DOUBLE_EQ(back.lon, 74 - 592.0 / 200);

    state.zoom = 2;
    p = latlon_to_view(state.work_lat, state.work_lon);
    EXPECT_EQ(p.x, -23);
    EXPECT_EQ(p.y, 25);
    recentre_view(p.x, p.y);
    EXPECT_EQ(state.pan_x, 593);
    EXPECT_EQ(state.pan_y, 529);
}

TEST_F(geo_test, positions_beyond_the_globe_still_give_six_characters) {
    // an empty map file leaves the scale at 0, which puts the cursor at infinity
    const float huge = 1e30f, infinite = HUGE_VALF;
    float cases[][2] = {{infinite, 71}, {-infinite, 71}, {42, infinite}, {42, -infinite}, {huge, -huge}, {NAN, NAN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1]);
        state.work_lat = c[0];
        state.work_lon = c[1];
        latlon_to_grid();
        EXPECT_EQ(strlen(state.grid_square), 6u);
    }
}

TEST_F(geo_test, grid_squares_on_the_earth_are_recognised) {
    struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"FN42ab", true}, {"fn42AB", true}, {"AA00aa", true}, {"RR99xx", true}, {"SR99xx", false}, {"FS42ab", false},
        {"FN42yb", false}, {"FN42ay", false}, {"FNx2ab", false}, {"A1B2CD", false}, {"FN4", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(valid_grid_square(c.text), c.valid);
    }
}

TEST_F(geo_test, angles_come_within_half_a_turn) {
    struct {
        double degrees, within;
    } cases[] = {
        {0.1, 0.1}, {-179.9, -179.9}, {180, 180}, {-180, 180}, {540, 180}, {190, -170},
        {-190, 170}, {359.5, -0.5}, {-359.5, 0.5}, {720.25, 0.25}, {208.8, 208.8 - 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_DOUBLE_EQ(within_half_turn(c.degrees), c.within);
    }
    EXPECT_EQ(within_half_turn(71.12345678), 71.12345678);  // to the bit
    EXPECT_EQ(within_half_turn(HUGE_VAL), HUGE_VAL);
    EXPECT_TRUE(std::isnan(within_half_turn(NAN)));
}

// A map whose reference lies at 180.5 W, on the far side of the date line: a position
// is placed by its longitude difference taken modulo 360, however it is written.
TEST_F(geo_test, positions_across_the_date_line_project_onto_the_map) {
    state.map_ref_lat = -40;
    state.map_ref_lon = 180.5f;
    state.map_scale = 200;
    struct {
        float lon;
        int32_t x;
    } cases[] = {
        {179, 300}, {-181, 300}, {539, 300}, {181, -100}, {-179, -100}, {-174.5f, -1000}, {185.5f, -1000}, {0.5f, 36000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lon);
        EXPECT_EQ(latlon_to_view(-41, c.lon).x, c.x);
        EXPECT_EQ(latlon_to_view(-41, c.lon).y, 200);
    }
    // view_to_latlon gives back what latlon_to_view was given, within half a turn
    state.pan_x = 37;
    state.zoom = 0.5f;
    for (int32_t x = -320; x <= 320; x += 40) {
        lat_lon at = view_to_latlon(x, 0);
        view_point back = latlon_to_view(static_cast<float>(at.lat), static_cast<float>(at.lon));
        EXPECT_NEAR(back.x, x, 1) << x;
    }
}

// The projection as it stood before the difference was taken modulo 360: New England
// must stay where it was, to the pixel.
TEST_F(geo_test, new_england_projects_as_it_always_did) {
    state.map_ref_lat = 45;
    state.map_ref_lon = 74;
    state.pan_x = 639;
    state.pan_y = 479;
    int points = 0;
    for (int scale : {104, 200, 678, 3200})
        for (float zoom : {0.125f, 1.0f, 4.0f})
            for (float lat = 40.0f; lat <= 47.5f; lat += 0.37f)
                for (float lon = 66.5f; lon <= 74.0f; lon += 0.013f) {
                    state.map_scale = static_cast<int16_t>(scale);
                    state.zoom = zoom;
                    double x = (-state.pan_x + (static_cast<double>(state.map_ref_lon) - lon) * scale) / zoom;
                    ASSERT_EQ(latlon_to_view(lat, lon).x, static_cast<int32_t>(x)) << lat << " " << lon;
                    ++points;
                }
    EXPECT_GT(points, 100000);
}

TEST_F(geo_test, far_positions_project_without_wrapping) {
    state.map_scale = 32000;
    state.zoom = 0.125f;
    view_point p = latlon_to_view(-10, -10);
    EXPECT_EQ(p.x, 2560000);
    EXPECT_EQ(p.y, 2560000);
}

}  // namespace
