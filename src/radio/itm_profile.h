// SPDX-License-Identifier: GPL-3.0-or-later
// The point-to-point geometry of a profile once its horizons are found: the effective
// heights above the foregrounds, delta_h, and the line-of-sight case's estimates. Both
// itm_geometry and a radial come here, each having found the horizons its own way.
#pragma once

#include <cmath>
#include <cstddef>

#include "radio/itm.h"

// A profile of intervals + 1 heights in equal steps, with the running sums of its heights
// relative to the first: below[i] the sum of z_j - z_0 over j < i, below_moment[i] that of
// j (z_j - z_0); both of intervals + 2 entries.
struct profile_view {
    const double* heights = nullptr;
    const double* below = nullptr;
    const double* below_moment = nullptr;
    size_t intervals = 0;
    double step_m = 0;
};

// The horizons found on the profile: for each terminal the sample that stands highest in
// its view, and that view's elevation angle; or none, when every sample between the ends
// is below the line of sight.
struct profile_horizons {
    bool line_of_sight = false;
    size_t index[2] = {0, 0};
    double angle_rad[2] = {0, 0};
};

// The elevation angle from an antenna at height from_m above sea level to a sample at
// height z_m, distance_m away, over the Earth of effective curvature gamma.
inline double elevation_angle(double from_m, double z_m, double distance_m, double gamma) {
    return (z_m - from_m) / distance_m - gamma * distance_m / 2;
}

// The least-squares line through the samples first to last (inclusive) of the profile, in
// the samples' index: height = base + slope * index.
struct profile_line {
    double base = 0, slope = 0;
    double at(double index) const { return base + slope * index; }
};
profile_line line_through(const profile_view& profile, size_t first, size_t last);

// That line's height at sample at_index.
inline double line_height_at(const profile_view& profile, size_t first, size_t last, double at_index) {
    return line_through(profile, first, last).at(at_index);
}

// The geometry of the profile with the horizons found, for antennas antenna_m above its
// ends and the refractivity Ns (whose curvature found the horizons). residuals has room for
// the profile's heights. interdecile_m, when a number, is the interdecile range of the
// heights about their line, already known (a radial's, from a little while ago), and the
// residuals are not looked at.
itm_path_geometry geometry_of_profile(const profile_view& profile, const profile_horizons& horizons,
                                      const double antenna_m[2], double ns, double curvature, double* residuals,
                                      double interdecile_m = NAN);

// The interdecile range of the terrain about its least-squares line beyond the antennas'
// feet (the whole profile when they meet), which delta h is made of. residuals has room
// for the profile's heights.
double profile_interdecile_range(const profile_view& profile, const double antenna_m[2], double* residuals);
