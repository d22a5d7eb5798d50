// SPDX-License-Identifier: GPL-3.0-or-later
// The point-to-point geometry of a profile against slow, obviously right references on
// random profiles: horizons by comparing every pair of samples, the line of sight by the
// Earth's bulge, least-squares lines by the normal equations in long double, the
// interdecile range by halving on the share of the length; and a growing radial against
// the profile read whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "radio/itm.h"
#include "radio/itm_path.h"
#include "radio/itm_profile.h"

namespace {

// Terrain of a few scales: a random walk, hills, and now and then a cliff; heights
// rounded to decimetres as DEMs give them, so that ties occur.
std::vector<double> random_profile(std::mt19937& random, size_t heights) {
    std::normal_distribution<double> step(0, 4);
    std::uniform_real_distribution<double> uniform(0, 1);
    double base = 100 + 900 * uniform(random), amplitude = 200 * uniform(random), wave = 5 + 60 * uniform(random);
    std::vector<double> z(heights);
    double walk = 0;
    for (size_t i = 0; i < heights; ++i) {
        walk += step(random);
        if (uniform(random) < 0.01) walk += 80 * (uniform(random) - 0.5);
        z[i] = std::round(10 * (base + walk + amplitude * std::sin(static_cast<double>(i) / wave))) / 10;
    }
    return z;
}

struct slow_line {
    long double intercept, slope;  // in the sample's index
    long double at(double i) const { return intercept + slope * i; }
};

// The least-squares line through samples first to last by the normal equations.
slow_line fit_slowly(const std::vector<double>& z, size_t first, size_t last) {
    long double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = first; i <= last; ++i) {
        long double x = i, y = z[i];
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    long double det = n * sxx - sx * sx;
    if (det == 0) return {sy / n, 0};
    return {(sxx * sy - sx * sxy) / det, (n * sxy - sx * sy) / det};
}

// The running sums of a profile_view, written out.
struct summed {
    std::vector<double> below, moment;
    profile_view view(const std::vector<double>& z, double step) const {
        return {z.data(), below.data(), moment.data(), z.size() - 1, step};
    }
};
summed sums_of(const std::vector<double>& z) {
    summed s;
    s.below.assign(1, 0);
    s.moment.assign(1, 0);
    for (size_t i = 0; i < z.size(); ++i) {
        s.below.push_back(s.below.back() + (z[i] - z[0]));
        s.moment.push_back(s.moment.back() + static_cast<double>(i) * (z[i] - z[0]));
    }
    return s;
}

TEST(itm_geometry, least_squares_lines_match_the_normal_equations) {
    std::mt19937 random(1);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<double> z = random_profile(random, 2 + random() % 3000);
        summed s = sums_of(z);
        profile_view v = s.view(z, 30);
        size_t first = random() % (z.size() - 1);
        size_t last = first + 1 + random() % (z.size() - 1 - first);
        slow_line line = fit_slowly(z, first, last);
        double ends[] = {0.0, static_cast<double>(first), static_cast<double>(last), static_cast<double>(z.size() - 1)};
        for (double at : ends)
            EXPECT_NEAR(line_height_at(v, first, last, at), static_cast<double>(line.at(at)),
                        1e-6 * (1 + std::fabs(at - first)));
    }
}

// Terminal j's horizon by definition: the sample between the ends that no other sample
// rises above, seen from the antenna (the nearest of equals).
size_t slow_horizon(const std::vector<double>& z, double step, double antenna, double gamma, int j) {
    size_t n = z.size() - 1, best = 0;
    double from = z[j ? n : 0] + antenna;
    auto angle = [&](size_t i) {
        double x = static_cast<double>(j ? n - i : i) * step;
        return (z[i] - from) / x - gamma * x / 2;
    };
    for (size_t i = 1; i < n; ++i) {
        bool highest = true;
        for (size_t other = 1; other < n && highest; ++other) {
            if (other == i) continue;
            bool nearer = j ? other > i : other < i;
            if (angle(other) > angle(i) || (angle(other) == angle(i) && nearer)) highest = false;
        }
        if (highest) best = i;
    }
    return best;
}

// In sight: no sample, raised by the bulge x (d - x) gamma / 2, above the straight line
// between the antennas.
bool slow_line_of_sight(const std::vector<double>& z, double step, const double antenna[2], double gamma) {
    size_t n = z.size() - 1;
    double d = static_cast<double>(n) * step, a = z[0] + antenna[0], b = z[n] + antenna[1];
    for (size_t i = 1; i < n; ++i) {
        double x = static_cast<double>(i) * step;
        if (z[i] + x * (d - x) * gamma / 2 > a + (b - a) * x / d + 1e-9) return false;
    }
    return true;
}

// The interdecile range of the ground beyond the feet (15 antenna heights from each end, the
// whole profile when they meet) about its least-squares line, the heights read on straight
// lines between the samples: each tenth by halving on the share of the length whose
// residual is at most it, the segments summed one by one in long double.
double slow_interdecile(const std::vector<double>& z, double step, const double antenna[2]) {
    size_t n = z.size() - 1;
    size_t foot[2] = {static_cast<size_t>(std::ceil(15 * antenna[0] / step)),
                      static_cast<size_t>(std::ceil(15 * antenna[1] / step))};
    size_t first = 0, last = n;
    if (foot[0] + foot[1] < n) {
        first = foot[0];
        last = n - foot[1];
    }
    slow_line line = fit_slowly(z, first, last);
    std::vector<long double> r;
    for (size_t i = first; i <= last; ++i) r.push_back(z[i] - line.at(static_cast<double>(i)));
    auto share = [&](long double v) {
        long double whole = 0;
        for (size_t i = 0; i + 1 < r.size(); ++i) {
            long double a = std::min(r[i], r[i + 1]), b = std::max(r[i], r[i + 1]);
            whole += v >= b ? 1 : v <= a ? 0 : (v - a) / (b - a);
        }
        return whole / static_cast<long double>(r.size() - 1);
    };
    auto tenth = [&](long double p) {
        long double low = *std::min_element(r.begin(), r.end()), high = *std::max_element(r.begin(), r.end());
        for (int i = 0; i < 200; ++i) {
            long double middle = (low + high) / 2;
            (share(middle) < p ? low : high) = middle;
        }
        return high;
    };
    return static_cast<double>(tenth(0.9L) - tenth(0.1L));
}

TEST(itm_geometry, horizons_line_of_sight_and_delta_h_match_slow_references) {
    std::mt19937 random(2);
    itm_scratch scratch;
    int beyond = 0, in_sight = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<double> z = random_profile(random, 2 + random() % 400);
        double step = 10 + random() % 90;
        double antenna[2] = {1.0 + random() % 60, 1.0 + random() % 60};
        itm_path_geometry g = itm_geometry(z, step, antenna[0], antenna[1], {301, true}, scratch);
        ASSERT_EQ(g.error, itm_ok);
        double n = static_cast<double>(z.size() - 1);
        EXPECT_DOUBLE_EQ(g.distance_m, n * step);
        EXPECT_EQ(g.ground_m[0], z.front());
        EXPECT_EQ(g.ground_m[1], z.back());
        double mean = 0;
        for (double h : z) mean += h;
        mean /= static_cast<double>(z.size());
        EXPECT_NEAR(g.elevation_m, mean, 1e-9 * (1 + std::fabs(mean)));
        EXPECT_NEAR(g.refractivity, 301 * std::exp(-mean / 9460), 1e-9);
        EXPECT_DOUBLE_EQ(g.curvature, effective_curvature(g.refractivity));
        EXPECT_NEAR(g.delta_h_m * (1 - 0.8 * std::exp(-g.distance_m / 50e3)), slow_interdecile(z, step, antenna), 1e-6);
        bool sight = slow_line_of_sight(z, step, antenna, g.curvature);
        EXPECT_EQ(g.line_of_sight, sight);
        if (sight) {
            ++in_sight;
            continue;
        }
        ++beyond;
        for (int j = 0; j < 2; ++j) {
            size_t h = slow_horizon(z, step, antenna[j], g.curvature, j);
            double x = static_cast<double>(j ? z.size() - 1 - h : h) * step;
            EXPECT_DOUBLE_EQ(g.horizon_m[j], x) << "terminal " << j + 1;
            EXPECT_NEAR(g.horizon_angle_rad[j], (z[h] - z[j ? z.size() - 1 : 0] - antenna[j]) / x - g.curvature * x / 2,
                        1e-12);
            EXPECT_GE(g.effective_m[j], antenna[j]);
        }
    }
    // The random profiles give both kinds of path.
    EXPECT_GT(beyond, 50);
    EXPECT_GT(in_sight, 20);
}

TEST(itm_geometry, delta_h_reads_the_terrain_between_the_samples) {
    // Ground that alternates 0 and 10 m every 100 m: read on straight lines between the
    // samples its heights spread evenly over the 10 m, so the interdecile range is 8 m
    // (the samples alone would give all 10). The 5 m antennas' feet (75 m, one sample) are
    // left out, and what remains runs from 10 m to 10 m, level on average.
    std::vector<double> z;
    for (int i = 0; i <= 100; ++i) z.push_back(10.0 * (i % 2));
    itm_scratch scratch;
    itm_path_geometry g = itm_geometry(z, 100, 5, 5, {301, true}, scratch);
    ASSERT_EQ(g.error, itm_ok);
    EXPECT_NEAR(g.delta_h_m * (1 - 0.8 * std::exp(-10e3 / 50e3)), 8, 1e-9);
    // Antennas whose feet meet leave the whole profile, however tall they are.
    double whole = itm_geometry(z, 100, 1000, 1000, {301, true}, scratch).delta_h_m;
    EXPECT_GT(whole, 0);
    EXPECT_EQ(itm_geometry(z, 100, 1e300, 1e300, {301, true}, scratch).delta_h_m, whole);
    // Level ground has none.
    std::vector<double> flat(50, 120);
    EXPECT_EQ(itm_geometry(flat, 100, 5, 5, {301, true}, scratch).delta_h_m, 0);
}

TEST(itm_geometry, effective_heights_stand_above_the_foregrounds_line) {
    // A terminal on a plateau's edge above a plain that slopes evenly: its effective height
    // is its height above the plain's line carried back under it (NTIA Report 82-100, 7.3).
    std::vector<double> z;
    for (int i = 0; i <= 200; ++i) z.push_back(i < 2 ? 300 : 100 + 0.2 * i);  // 100 m steps
    z[120] = 400;  // a ridge: terminal 1's horizon
    itm_scratch scratch;
    itm_path_geometry g = itm_geometry(z, 100, 10, 10, {301, true}, scratch);
    ASSERT_FALSE(g.line_of_sight);
    EXPECT_DOUBLE_EQ(g.horizon_m[0], 12000);
    // Terminal 1's foreground runs from its foot (15 x 10 m, two samples) to short of the
    // ridge: the plain, whose line passes 100 m under it.
    EXPECT_NEAR(g.effective_m[0], 10 + 300 - 100, 1e-6);
    // Terminal 2 stands on the plain's line, its foreground beyond the ridge: its structural height.
    EXPECT_NEAR(g.effective_m[1], 10, 1e-6);
}

TEST(itm_geometry, in_sight_the_horizons_are_the_area_modes_estimates) {
    // A shallow bowl, in sight end to end.
    std::vector<double> z;
    for (int i = 0; i <= 100; ++i) z.push_back(200 + 0.002 * (i - 50) * (i - 50) + (i % 3));
    itm_scratch scratch;
    itm_path_geometry g = itm_geometry(z, 50, 20, 8, {320, false}, scratch);
    ASSERT_TRUE(g.line_of_sight);
    EXPECT_FALSE(g.heights_raised);
    EXPECT_EQ(g.refractivity, 320);
    itm_path p;
    p.curvature = g.curvature;
    p.delta_h_m = g.delta_h_m;
    for (int j = 0; j < 2; ++j) {
        p.effective_m[j] = g.effective_m[j];
        estimate_horizon_of_height(p, j);
        EXPECT_DOUBLE_EQ(g.horizon_m[j], p.horizon_m[j]);
        EXPECT_DOUBLE_EQ(g.horizon_angle_rad[j], p.horizon_angle_rad[j]);
    }
    EXPECT_GT(g.horizon_m[0] + g.horizon_m[1], g.distance_m);
}

TEST(itm_geometry, a_path_in_sight_beyond_its_estimated_horizons_raises_the_effective_heights) {
    // 30 km of an even slope with antennas of 2 m, taken as in sight: longer than the
    // horizons estimated for 2 m (about 11 km). The profile's own horizons would block it:
    // the case arises where the ground falls away in the middle, which raises the effective
    // heights themselves, so it is given the horizons' verdict directly.
    std::vector<double> z;
    for (int i = 0; i <= 300; ++i) z.push_back(100 + 0.5 * i + (i % 2 ? 3 : -3) * (i > 0 && i < 300));
    summed s = sums_of(z);
    profile_horizons sight;
    sight.line_of_sight = true;
    double antenna[2] = {2, 2};
    std::vector<double> residuals(z.size());
    itm_path_geometry g =
        geometry_of_profile(s.view(z, 100), sight, antenna, 301, effective_curvature(301), residuals.data());
    EXPECT_TRUE(g.heights_raised);
    EXPECT_NEAR(g.horizon_m[0] + g.horizon_m[1], g.distance_m, 1e-6 * g.distance_m);
    EXPECT_GT(g.effective_m[0], 2);
    EXPECT_NEAR(g.effective_m[0] / g.effective_m[1], 1, 1e-9);  // one factor for both
    itm_path p;
    p.curvature = g.curvature;
    p.delta_h_m = g.delta_h_m;
    for (int j = 0; j < 2; ++j) {
        p.effective_m[j] = g.effective_m[j];
        estimate_horizon_of_height(p, j);
        EXPECT_DOUBLE_EQ(g.horizon_m[j], p.horizon_m[j]);
    }
    itm_result r = itm_point_to_point(g, itm_radio{}, {});
    EXPECT_TRUE(r.warnings & itm_warn_heights_raised);
}

TEST(itm_geometry, a_growing_radial_gives_what_the_profile_read_whole_gives) {
    std::mt19937 random(3);
    itm_scratch scratch, whole;
    itm_radial radial;
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<double> z = random_profile(random, 300);
        double step = 30, antenna1 = 1.0 + random() % 40, antenna2 = 1.0 + random() % 20, ns = 280 + random() % 60;
        itm_radial_start(radial, z[0], step, antenna1, antenna2, ns);
        for (size_t n = 1; n < z.size(); ++n) {
            itm_radial_extend(radial, z[n]);
            itm_path_geometry a = itm_radial_geometry(radial, scratch);
            std::vector<double> prefix(z.begin(), z.begin() + static_cast<long>(n) + 1);
            itm_path_geometry b = itm_geometry(prefix, step, antenna1, antenna2, {ns, false}, whole);
            ASSERT_EQ(a.error, itm_ok);
            ASSERT_EQ(a.line_of_sight, b.line_of_sight) << n;
            EXPECT_EQ(a.distance_m, b.distance_m);
            EXPECT_EQ(a.delta_h_m, b.delta_h_m);
            EXPECT_EQ(a.elevation_m, b.elevation_m);
            for (int j = 0; j < 2; ++j) {
                EXPECT_EQ(a.horizon_angle_rad[j], b.horizon_angle_rad[j]) << n;
                // Two samples at one angle from terminal 2 may give either horizon.
                if (a.horizon_m[j] != b.horizon_m[j]) {
                    EXPECT_EQ(j, 1) << n;
                    continue;
                }
                EXPECT_EQ(a.effective_m[j], b.effective_m[j]) << n;
            }
        }
    }
}

TEST(itm_geometry, refuses_what_is_no_profile) {
    itm_scratch scratch;
    std::vector<double> one = {100}, two = {100, 120}, bad = {100, NAN, 120};
    EXPECT_EQ(itm_geometry(one, 30, 10, 10, {}, scratch).error, itm_error_profile);
    EXPECT_EQ(itm_geometry(two, 0, 10, 10, {}, scratch).error, itm_error_profile);
    EXPECT_EQ(itm_geometry(two, -5, 10, 10, {}, scratch).error, itm_error_profile);
    EXPECT_EQ(itm_geometry(bad, 30, 10, 10, {}, scratch).error, itm_error_profile);
    EXPECT_EQ(itm_geometry(two, 30, 0, 10, {}, scratch).error, itm_error_antenna);
    EXPECT_EQ(itm_geometry(two, 30, 10, 10, {600, false}, scratch).error, itm_error_refractivity);
    // Two heights: a path with nothing between its ends, in sight.
    itm_path_geometry g = itm_geometry(two, 30, 10, 10, {}, scratch);
    EXPECT_EQ(g.error, itm_ok);
    EXPECT_TRUE(g.line_of_sight);
    // The error carries through to the loss.
    itm_path_geometry failed = itm_geometry(one, 30, 10, 10, {}, scratch);
    EXPECT_EQ(itm_point_to_point(failed, itm_radio{}, {}).error, itm_error_profile);
}

}  // namespace
