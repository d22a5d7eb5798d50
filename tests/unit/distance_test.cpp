// SPDX-License-Identifier: GPL-3.0-or-later
// Great-circle distances and the reach test against closed-form values.
#include <gtest/gtest.h>

#include <cmath>

#include "geo/distance.h"

namespace {

TEST(distance, great_circles_match_their_closed_forms) {
    const double r = 3958.8;
    struct {
        const char* what;
        lat_lon a, b;
        double miles;
    } cases[] = {
        {"a quarter of the equator", {0, 0}, {0, 90}, M_PI / 2 * r},
        {"across the antimeridian", {0, 179}, {0, -179}, 2 * M_PI / 180 * r},
        {"a whole turn of longitude apart", {51.5, 0.1}, {51.5, 360.1}, 0},
        {"pole to pole", {90, 0}, {-90, 0}, M_PI * r},
        {"one degree of a meridian", {42, 71}, {43, 71}, M_PI / 180 * r},
        {"east of Greenwich, one degree of latitude", {-33.9, -151.2}, {-34.9, -151.2}, M_PI / 180 * r},
        // Two points of one parallel: 2r asin(cos(lat) sin(dlon / 2)).
        {"ten degrees along 60 N", {60, 5}, {60, -5}, 2 * r * std::asin(std::cos(M_PI / 3) * std::sin(5 * M_PI / 180))},
        {"antipodes off the axis", {30, 10}, {-30, -170}, M_PI * r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(great_circle_miles(c.a, c.b), c.miles, 1e-6);
        EXPECT_NEAR(great_circle_miles(c.b, c.a), c.miles, 1e-6);
    }
    EXPECT_DOUBLE_EQ(earth_radius_miles, r);
}

TEST(distance, two_antennas_reach_each_other_up_to_the_sum_of_their_horizons) {
    struct {
        double miles, radius_a, radius_b;
        bool reach;
    } cases[] = {
        {20, 10, 10, true},  // exactly at the sum
        {20.000001, 10, 10, false},
        {0, 0, 0, true},  // two antennas at one site, however low
        {29.99, 10, 20, true},
        {30.01, 20, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.miles);
        EXPECT_EQ(within_reach(c.miles, c.radius_a, c.radius_b), c.reach);
    }
}

}  // namespace
