// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "radio/itm_inputs.h"
#include "radio/itm_path.h"
#include "radio/itm_profile.h"

namespace {

// The running sums of a profile_view, into the scratch.
void sum_profile(std::span<const double> heights, itm_scratch& scratch) {
    size_t count = heights.size();
    // One entry more than the heights, with a leading 0, so the sum over samples i to j - 1 is
    // below[j] - below[i]. Heights 100, 103, 101 give below 0, 0, 3, 4 and below_moment 0, 0, 3,
    // 5.
    scratch.below.resize(count + 1);
    scratch.below_moment.resize(count + 1);
    double sum = 0, moment = 0;
    scratch.below[0] = scratch.below_moment[0] = 0;
    for (size_t i = 0; i < count; ++i) {
        double z = heights[i] - heights[0];
        sum += z;
        moment += static_cast<double>(i) * z;
        scratch.below[i + 1] = sum;
        scratch.below_moment[i + 1] = moment;
    }
}

// Each terminal's horizon: the sample between the ends at the largest elevation angle
// (the nearest to the terminal of equal ones); none when the line of sight clears them all.
profile_horizons horizons_of(std::span<const double> heights, double step_m, const double antenna_m[2],
                             double curvature) {
    profile_horizons h;
    size_t n = heights.size() - 1;
    double d = static_cast<double>(n) * step_m;
    double from[2] = {heights[0] + antenna_m[0], heights[n] + antenna_m[1]};
    double sight = elevation_angle(from[0], from[1], d, curvature);
    // A profile of two heights has no sample between its ends: the loop is skipped, the angles
    // stay at minus infinity and the path counts as line of sight.
    h.angle_rad[0] = h.angle_rad[1] = -INFINITY;
    for (size_t i = 1; i < n; ++i) {
        double x = static_cast<double>(i) * step_m;
        double a1 = elevation_angle(from[0], heights[i], x, curvature);
        // The scan moves away from terminal 1 and towards terminal 2, so the strict test here
        // keeps the first of equal angles and the >= below keeps the last, each the nearest to its
        // terminal.
        if (a1 > h.angle_rad[0]) {
            h.angle_rad[0] = a1;
            h.index[0] = i;
        }
        double a2 = elevation_angle(from[1], heights[i], d - x, curvature);
        if (a2 >= h.angle_rad[1]) {
            h.angle_rad[1] = a2;
            h.index[1] = i;
        }
    }
    // A sample that just touches the line of sight does not block it.
    h.line_of_sight = h.angle_rad[0] <= sight;
    return h;
}

}  // namespace

// Each step feeds the next: the sums give the mean elevation, that gives Ns, Ns the curvature, and
// the curvature the horizons. Failures return a record in which only the error is set.
itm_path_geometry itm_geometry(std::span<const double> heights, double step_m, double antenna1_m, double antenna2_m,
                               const itm_refractivity& refractivity, itm_scratch& scratch) {
    itm_path_geometry failed;
    double antenna_m[2] = {antenna1_m, antenna2_m};
    failed.error = check_profile(heights, step_m, antenna_m);
    if (failed.error != itm_ok) return failed;
    sum_profile(heights, scratch);
    size_t n = heights.size() - 1;
    // The sums are relative to the first height, which is added back: 100, 103, 101 give 100 + 4 /
    // 3 = 101.33 m.
    double elevation = heights[0] + scratch.below[n + 1] / static_cast<double>(n + 1);
    double ns = refractivity.at_sea_level ? itm_surface_refractivity(refractivity.n_units, elevation)
                                          : refractivity.n_units;
    failed.error = check_refractivity(ns);
    if (failed.error != itm_ok) return failed;
    double curvature = effective_curvature(ns);
    // The view only points into heights and scratch, so it is made after sum_profile has resized
    // those vectors and must not outlive another resize.
    profile_view view{heights.data(), scratch.below.data(), scratch.below_moment.data(), n, step_m};
    scratch.residuals.resize(heights.size());
    return geometry_of_profile(view, horizons_of(heights, step_m, antenna_m, curvature), antenna_m, ns, curvature,
                               scratch.residuals.data());
}
