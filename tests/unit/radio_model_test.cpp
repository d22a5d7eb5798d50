// SPDX-License-Identifier: GPL-3.0-or-later
// The terrain model held to closed-form values and to slow, obviously right
// references: the exact geometry of a circle for the clearance, a scan foot by foot
// for the clear heights.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "radio/great_circle.h"
#include "radio/link_figures.h"
#include "radio/loss.h"
#include "radio/loss_bound.h"

namespace {

// A profile of equal steps over the given ground, antennas in metres.
path_profile profile_of(double length_m, const std::vector<double>& ground, double antenna_a, double antenna_b,
                        double mhz = 145) {
    path_profile p;
    for (size_t i = 0; i < ground.size(); ++i) p.distance_m.push_back(length_m * i / (ground.size() - 1));
    p.ground_m = ground;
    p.antenna_a_m = antenna_a;
    p.antenna_b_m = antenna_b;
    p.frequency_mhz = mhz;
    return p;
}

// The clearance at point i measured in the plane of the path on a circle of radius
// k a: the ends and the ground stand on radii, the line of sight is the chord between
// the antennas, and the clearance is how far along the point's radius the chord lies
// above the ground.
double exact_clearance(const path_profile& p, size_t i) {
    double r = p.k * earth_radius_m, d = p.distance_m.back();
    double ax = 0, ay = r + p.ground_m.front() + p.antenna_a_m;
    double phi_b = d / r, rb = r + p.ground_m.back() + p.antenna_b_m;
    double bx = rb * sin(phi_b), by = rb * cos(phi_b);
    double phi = p.distance_m[i] / r, ux = sin(phi), uy = cos(phi);
    // s (ux, uy) = a + t (b - a): solved for s by Cramer's rule
    double ex = bx - ax, ey = by - ay;
    double s = (ax * ey - ay * ex) / (ux * ey - uy * ex);
    return s - (r + p.ground_m[i]);
}

}  // namespace

TEST(TerrainModel, ClosedFormValues) {
    // Free space (ITU-R P.525): 32.45 + 20 log f(MHz) + 20 log d(km).
    EXPECT_NEAR(free_space_loss_db(145.05, 10000), 95.68, 0.005);
    EXPECT_NEAR(free_space_loss_db(145.05, 40000), 107.72, 0.005);
    // The first Fresnel zone at mid-path, 145 MHz.
    struct {
        double km, r1_m;
    } zones[] = {{10, 71.9}, {20, 101.7}, {40, 143.8}};
    for (auto z : zones) {
        SCOPED_TRACE(z.km);
        EXPECT_NEAR(fresnel_radius_m(z.km * 500, z.km * 500, 145), z.r1_m, 0.05);
    }
    // The single knife edge (ITU-R P.526 eq. 31).
    struct {
        double nu, db;
    } edges[] = {{-0.78, 0}, {-1.5, 0}, {0, 6.03}, {1, 13.93}};
    for (auto e : edges) {
        SCOPED_TRACE(e.nu);
        EXPECT_NEAR(knife_edge_loss_db(e.nu), e.db, 0.005);
    }
    // Bulge at the middle of 40 km, k = 4/3: 20000^2 / (2 * 4/3 * 6371 km) = 23.54 m.
    EXPECT_NEAR(earth_bulge_m(20000, 20000, 4.0 / 3), 23.54, 0.005);
    // The default budget: 25 W is 43.98 dBm; less 2 x 2 dB of cables, to -117 dBm.
    EXPECT_NEAR(margin_db(radio_budget{}, 150), 43.98 - 4 + 117 - 150, 0.005);
    radio_budget strong{100, 6, 1, -120};  // 50 dBm + 6 - 1 + 6 - 1 + 120
    EXPECT_NEAR(margin_db(strong, 160), 20, 0.005);
}

TEST(TerrainModel, VerdictsAtTheirBoundaries) {
    struct {
        double ratio;
        terrain_verdict verdict;
    } cases[] = {
        {0.6, verdict_clear}, {0.5999, verdict_marginal}, {0, verdict_marginal}, {-0.0001, verdict_obstructed}};
    for (auto c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(verdict_of(c.ratio), c.verdict);
    }
}

TEST(TerrainModel, ClearanceAgreesWithTheExactGeometry) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> ground(0, 400), antenna(5, 60), length(2000, 80000);
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<double> heights(101);
        for (double& h : heights) h = ground(random);
        path_profile p = profile_of(length(random), heights, antenna(random), antenna(random));
        path_clearance c = clearance_of(p);
        double worst_ratio = INFINITY;
        size_t worst = 0;
        for (size_t i = 1; i + 1 < heights.size(); ++i) {
            double d1 = p.distance_m[i], d2 = p.distance_m.back() - d1;
            double ratio = exact_clearance(p, i) / std::sqrt(wavelength_m(145) * d1 * d2 / (d1 + d2));
            if (ratio < worst_ratio) worst_ratio = ratio, worst = i;
        }
        SCOPED_TRACE(trial);
        EXPECT_EQ(c.worst, worst);
        EXPECT_NEAR(c.clearance_m, exact_clearance(p, worst), 0.05);
        EXPECT_NEAR(c.ratio, worst_ratio, 0.002);
    }
}

TEST(TerrainModel, BullingtonOfASingleEdgeIsTheKnifeEdge) {
    // Ground far below the path but one point at its middle: the equivalent edge is
    // that point, nu = h sqrt(2 d / (lambda d1 d2)), and the loss J(nu) plus the
    // correction (1 - exp(-J/6)) (10 + 0.02 d/km).
    double d = 20000, lambda = wavelength_m(145);
    double scale = std::sqrt(2 * d / (lambda * (d / 2) * (d / 2)));
    for (double nu : {-0.5, 0.0, 1.0, 2.5}) {
        SCOPED_TRACE(nu);
        std::vector<double> ground(41, -2000);
        double bulge = earth_bulge_m(d / 2, d / 2, 4.0 / 3);
        ground[20] = 100 + nu / scale - bulge;  // the edge nu / scale above the line of sight
        path_profile p = profile_of(d, ground, 100, 100);
        p.ground_m.front() = p.ground_m.back() = 0;
        double j = knife_edge_loss_db(nu);
        EXPECT_NEAR(bullington_loss_db(p), j + (1 - std::exp(-j / 6)) * (10 + 0.02 * 20), 0.01);
    }
    // Over open ground well below the line of sight there is no diffraction loss.
    path_profile open = profile_of(10000, std::vector<double>(21, 0), 300, 300);
    EXPECT_EQ(bullington_loss_db(open), 0);
}

TEST(TerrainModel, BullingtonBeyondTheHorizonMeetsTheTwoRays) {
    // Two edges, one near each end, 100 m high on a 20 km path with 10 m antennas at
    // sea level: the rays over them meet at the middle, which stands (by the similar
    // triangles of the slopes) higher than either edge.
    std::vector<double> ground(21, -2000);
    ground.front() = ground.back() = 0;
    ground[2] = ground[18] = 100;
    path_profile p = profile_of(20000, ground, 10, 10);
    p.k = 1e9;  // no bulge, so that the figures are plain
    double slope = (100 - 10) / 2000.0;
    double edge = 10 + slope * 10000;  // at the middle, by symmetry
    double lambda = wavelength_m(145);
    double nu = (edge - 10) * std::sqrt(2 * 20000 / (lambda * 10000 * 10000));
    double j = knife_edge_loss_db(nu);
    EXPECT_NEAR(bullington_loss_db(p), j + (1 - std::exp(-j / 6)) * (10 + 0.02 * 20), 0.01);
}

TEST(TerrainModel, ClearHeightsAreTheSmallestThatClear) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> ground(0, 20);
    int found = 0, none = 0;
    for (int trial = 0; trial < 40; ++trial) {
        // hills in the middle third, and one of them taller each time, so that for
        // some paths no tower under 1000 ft clears
        std::vector<double> heights(61, 0.0);
        for (int i = 20; i <= 40; ++i) heights[i] = ground(random);
        heights[30] += trial * 3;
        path_profile p = profile_of(30000, heights, 30, 30);
        for (bool at_b : {false, true}) {
            SCOPED_TRACE(testing::Message() << trial << (at_b ? " at B" : " at A"));
            // the slow reference: every foot from 0 up
            int expected = -1;
            for (int feet = 0; feet <= clear_height_limit_ft && expected < 0; ++feet) {
                path_profile q = p;
                (at_b ? q.antenna_b_m : q.antenna_a_m) = feet * metres_per_foot;
                if (clearance_of(q).ratio >= 0.6) expected = feet;
            }
            EXPECT_EQ(clear_height_ft(p, at_b), expected);
            (expected < 0 ? none : found)++;
        }
    }
    EXPECT_GT(found, 10);
    EXPECT_GT(none, 10);
}

TEST(TerrainModel, GreatCirclePointsAreEvenlySpaced) {
    struct {
        lat_lon a, b;
    } paths[] = {
        {{49.6, -6.1}, {49.8, -5.9}},       // east of Greenwich (west negative)
        {{-16.5, -179.5}, {-17.0, 179.6}},  // across the antimeridian
        {{42.36, 71.06}, {40.71, 74.01}},
        {{89.95, 10}, {89.95, -170}},  // over the pole
    };
    for (auto path : paths) {
        SCOPED_TRACE(path.a.lon);
        // steps of about 3", as profiles have them
        double whole = great_circle_miles(path.a, path.b);
        size_t steps = path_steps(whole * metres_per_mile, 92.66);
        std::vector<lat_lon> points = great_circle_points(path.a, path.b, steps);
        EXPECT_NEAR(points.front().lat, path.a.lat, 1e-9);
        EXPECT_NEAR(std::remainder(points.back().lon - path.b.lon, 360), 0, 1e-9);
        for (size_t i = 1; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            // within 0.1 m of the circle's own point (the first the slow reference:
            // the circle's formula for each point), evenly spaced to 0.2 m
            lat_lon exact = great_circle_point(path.a, path.b, static_cast<double>(i) / steps);
            ASSERT_LT(great_circle_miles(points[i], exact) * metres_per_mile, 0.1);
            ASSERT_NEAR(great_circle_miles(points[i - 1], points[i]) * metres_per_mile, whole * metres_per_mile / steps,
                        0.2);
            ASSERT_LE(std::fabs(points[i].lon), 180);
        }
    }
}

TEST(TerrainModel, TheLeastLossBoundsEveryProfileFromBelow) {
    // Profiles of every kind (plains below sea level, ridges, grazing and buried
    // paths, tall and short antennas, other frequencies and Earth factors): the path
    // loss never falls below the bound that lets clashes pass a pair over unread; a
    // path clear by far has free space alone, which the bound gives to within its
    // allowance for rounding.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    terrain_settings settings;
    settings.model = model_bullington;
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        double length = 200 + unit(random) * 300000;
        size_t n = 3 + static_cast<size_t>(unit(random) * 300);
        double base = -430 + unit(random) * 3000, rough = unit(random) * (trial % 2 ? 2000 : 50);
        std::vector<double> ground(n);
        for (double& h : ground) h = base + rough * unit(random);
        path_profile p = profile_of(length, ground, unit(random) * 300, unit(random) * 300, 30 + unit(random) * 2000);
        p.k = trial % 3 ? 4.0 / 3 : 0.5 + unit(random) * 3;
        link_figures f = judge_profile(p, settings, detail_clearance);
        ASSERT_GE(f.path_loss_db, least_loss_db(settings, p.frequency_mhz, length));
    }
    std::vector<double> deep(11, -400);
    deep.front() = deep.back() = 0;
    path_profile clear = profile_of(5000, deep, 30, 30);
    link_figures f = judge_profile(clear, settings, detail_clearance);
    EXPECT_EQ(f.diffraction_db, 0);
    EXPECT_NEAR(least_loss_db(settings, 145, 5000), f.path_loss_db, 1e-5);
}

TEST(TerrainModel, TheClearanceIfHeardIsFiguredForEveryLinkThatHears) {
    // A ridge between two ends 20 km apart, with the budget's power from plenty down to
    // too little: whatever the model, judged for clashes the link has the figures it has
    // when judged whole, the clearance among them exactly when the margin is 0 dB or more.
    std::vector<double> ridge(201, 100);
    for (size_t i = 90; i <= 110; ++i) ridge[i] = 100 + 4 * static_cast<double>(10 - std::abs(static_cast<int>(i) - 100));
    path_profile p = profile_of(20000, ridge, 20, 20);
    int heard = 0, unheard = 0;
    for (loss_model model : {model_itm, model_bullington})
        for (double watts : {100.0, 1.0, 1e-3, 1e-6}) {
            SCOPED_TRACE(watts);
            terrain_settings settings;
            settings.model = model;
            settings.budget.power_w = watts;
            link_figures whole = judge_profile(p, settings, detail_clearance);
            link_figures clash = judge_profile(p, settings, detail_clearance_if_heard);
            EXPECT_EQ(clash.margin_db, whole.margin_db);
            EXPECT_EQ(clash.verdict, whole.verdict);
            if (whole.margin_db >= 0) {
                ++heard;
                EXPECT_EQ(clash.clearance_verdict, whole.clearance_verdict);
                EXPECT_EQ(clash.clearance.ratio, whole.clearance.ratio);
                EXPECT_EQ(clash.clearance.worst, whole.clearance.worst);
            } else {
                ++unheard;
                EXPECT_EQ(clash.clearance_verdict, verdict_no_terrain);
            }
        }
    EXPECT_GT(heard, 0);
    EXPECT_GT(unheard, 0);
}

TEST(TerrainModel, TwoEndsMayHearEachOtherWhereTheBudgetCoversFreeSpace) {
    // 25 W, no gain, 2 dB of cable each end and -117 dBm: 157 dB to spend, which free
    // space at 145 MHz spends at 20 log10(4 pi d / lambda) = 157, d = 11,631 km.
    terrain_settings settings;
    settings.model = model_bullington;
    double lambda = wavelength_m(145);
    double reach_m = std::pow(10, (10 * std::log10(25000) - 4 + 117) / 20) * lambda / (4 * M_PI);
    lat_lon a{0, 0};
    auto at = [&](double metres) { return lat_lon{0, -metres / earth_radius_m * 180 / M_PI}; };
    EXPECT_TRUE(may_hear(settings, a, at(reach_m * 0.999), 145));
    EXPECT_FALSE(may_hear(settings, a, at(reach_m * 1.001), 145));
    settings.budget.power_w = 1e-9;  // -60 dBm: 53 dB, free space at 145 MHz of 73.5 m
    EXPECT_TRUE(may_hear(settings, a, at(70), 145));
    EXPECT_FALSE(may_hear(settings, a, at(77), 145));
    // The Irregular Terrain Model dismisses no pair, however far and however weak: its
    // loss may fall below free space: over a short plain, well within sight, for a small
    // fraction of the time and of situations.
    settings.model = model_itm;
    settings.itm.time_pct = settings.itm.confidence_pct = 1;
    double least = INFINITY;
    for (double length : {1000.0, 2000.0, 5000.0})
        for (double antenna : {10.0, 30.0, 100.0}) {
            path_profile p = profile_of(length, std::vector<double>(101, 100), antenna, antenna);
            link_figures plain = judge_profile(p, settings, detail_clearance);
            least = std::min(least, plain.path_loss_db - plain.free_space_db);
        }
    EXPECT_LT(least, 0);
    EXPECT_EQ(least_loss_db(settings, 145, 1e6), -INFINITY);
    EXPECT_TRUE(may_hear(settings, a, at(reach_m * 1.5), 145));
}
