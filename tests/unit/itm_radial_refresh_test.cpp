// SPDX-License-Identifier: GPL-3.0-or-later
// A radial that finds delta_h's interdecile range afresh only as its profile grows by a
// share (coverage's economy) against one that finds it at every height: the same
// geometry but for delta_h, which is the range of the profile up to a share shorter; and the heights that are not numbers counted as they come, and go.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "radio/itm.h"

TEST(itm_radial, refreshed_by_a_share_keeps_its_geometry_and_a_close_delta_h) {
    std::mt19937 random(5);
    std::normal_distribution<double> step(0, 4);
    itm_scratch scratch;
    itm_radial exact, sparing;
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<double> z(400);
        double walk = 0;
        for (size_t i = 0; i < z.size(); ++i) z[i] = 300 + (walk += step(random)) + 80 * std::sin(i / 17.0);
        itm_radial_start(exact, z[0], 30, 20, 10, 301);
        itm_radial_start(sparing, z[0], 30, 20, 10, 301);
        sparing.delta_h_refresh = 1.0 / 64;
        size_t refreshed = 0;
        double off = 0;
        for (size_t n = 1; n < z.size(); ++n) {
            itm_radial_extend(exact, z[n]);
            itm_radial_extend(sparing, z[n]);
            itm_path_geometry a = itm_radial_geometry(exact, scratch);
            size_t before = sparing.interdecile_intervals;
            itm_path_geometry b = itm_radial_geometry(sparing, scratch);
            refreshed += sparing.interdecile_intervals != before;
            ASSERT_EQ(b.error, itm_ok);
            EXPECT_EQ(a.line_of_sight, b.line_of_sight);
            EXPECT_EQ(a.distance_m, b.distance_m);
            for (int j = 0; j < 2; ++j) {
                EXPECT_EQ(a.effective_m[j], b.effective_m[j]);
                EXPECT_EQ(a.horizon_m[j], b.horizon_m[j]);
            }
            // The range found last stands for the profile of at most 1/64 more heights:
            // it is the range of a prefix no shorter than n / (1 + 1/64).
            EXPECT_LE(static_cast<double>(n), sparing.interdecile_intervals * (1 + 1.0 / 64));
            if (sparing.interdecile_intervals == n) {
                EXPECT_EQ(a.delta_h_m, b.delta_h_m);
            }
            // The line of a profile tilts as it grows, so a few heights more can move
            // the range by a sixth; on the whole it stays within a few per cent.
            EXPECT_NEAR(b.delta_h_m, a.delta_h_m, 0.2 * a.delta_h_m + 1) << n;
            off += std::fabs(b.delta_h_m - a.delta_h_m) / (a.delta_h_m + 1);
        }
        EXPECT_LT(off / static_cast<double>(z.size() - 1), 0.03);
        // Far fewer selections than heights: about 64 ln(400 / 64) + 64 of them.
        EXPECT_LT(refreshed, 200u);
    }
}

TEST(itm_radial, a_height_that_is_no_number_is_refused_until_it_is_moved) {
    itm_scratch scratch;
    itm_radial radial;
    itm_radial_start(radial, 100, 30, 10, 10, 301);
    for (double z : {110.0, 120.0}) itm_radial_extend(radial, z);
    EXPECT_EQ(itm_radial_geometry(radial, scratch).error, itm_ok);
    itm_radial_move_end(radial, NAN);
    EXPECT_EQ(itm_radial_geometry(radial, scratch).error, itm_error_profile);
    itm_radial_move_end(radial, 125);
    EXPECT_EQ(itm_radial_geometry(radial, scratch).error, itm_ok);
    itm_radial_extend(radial, NAN);  // now between the ends, for good
    itm_radial_extend(radial, 130);
    EXPECT_EQ(itm_radial_geometry(radial, scratch).error, itm_error_profile);
}
