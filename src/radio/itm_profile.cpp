// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/itm_profile.h"

#include <algorithm>
#include <cmath>

#include "radio/itm_path.h"

profile_line line_through(const profile_view& profile, size_t first, size_t last) {
    double n = static_cast<double>(last - first + 1);
    double sum = profile.below[last + 1] - profile.below[first];
    double moment = profile.below_moment[last + 1] - profile.below_moment[first];
    double mean_index = (static_cast<double>(first) + static_cast<double>(last)) / 2, mean = sum / n;
    double spread = n * (n * n - 1) / 12;  // the sum of (j - mean_index)^2
    double slope = spread > 0 ? (moment - mean_index * sum) / spread : 0;
    return {profile.heights[0] + mean - slope * mean_index, slope};
}

namespace {

// Samples nearer a terminal than 15 times its antenna's height stand under the antenna, not
// in its foreground (NTIA Report 82-100, section 5.3).
size_t foot_of(double antenna_m, double step_m) { return static_cast<size_t>(std::ceil(15 * antenna_m / step_m)); }

// The effective height: the antenna's height above its foreground's least-squares line
// carried back under it, never less than its structural height.
double effective_height(const profile_view& profile, size_t first, size_t last, size_t terminal, double antenna_m) {
    double ground = profile.heights[terminal];
    double line = line_height_at(profile, first, last, static_cast<double>(terminal));
    return antenna_m + std::max(0.0, ground - line);
}

}  // namespace

double interdecile_range(const profile_view& profile, double* residuals) {
    size_t count = profile.intervals + 1;
    profile_line line = line_through(profile, 0, profile.intervals);
    for (size_t i = 0; i < count; ++i) residuals[i] = profile.heights[i] - line.at(static_cast<double>(i));
    size_t tenth = count / 10;
    double* low = residuals + tenth;
    double* high = residuals + (count - 1 - tenth);
    std::nth_element(residuals, low, residuals + count);
    double lowest = *low;
    std::nth_element(low, high, residuals + count);
    return *high - lowest;
}

itm_path_geometry geometry_of_profile(const profile_view& profile, const profile_horizons& horizons,
                                      const double antenna_m[2], double ns, double curvature, double* residuals,
                                      double interdecile_m) {
    itm_path_geometry g;
    size_t n = profile.intervals;
    g.distance_m = static_cast<double>(n) * profile.step_m;
    g.ground_m[0] = profile.heights[0];
    g.ground_m[1] = profile.heights[n];
    g.antenna_m[0] = antenna_m[0];
    g.antenna_m[1] = antenna_m[1];
    g.elevation_m = profile.heights[0] + profile.below[n + 1] / static_cast<double>(n + 1);
    g.refractivity = ns;
    g.curvature = curvature;
    g.line_of_sight = horizons.line_of_sight;

    // delta_h(d) of the profile, made asymptotic by NTIA Report 82-100's eq. 1.
    if (std::isnan(interdecile_m)) interdecile_m = interdecile_range(profile, residuals);
    g.delta_h_m = interdecile_m / (1 - 0.8 * std::exp(-g.distance_m / 50e3));

    size_t foot[2] = {foot_of(antenna_m[0], profile.step_m), foot_of(antenna_m[1], profile.step_m)};
    if (!horizons.line_of_sight) {
        // Each terminal's foreground runs from beyond its foot to short of its horizon; with
        // fewer than two samples there, the line runs from the terminal to the horizon.
        size_t h1 = horizons.index[0], h2 = horizons.index[1];
        if (foot[0] + 1 < h1)
            g.effective_m[0] = effective_height(profile, foot[0], h1 - 1, 0, antenna_m[0]);
        else
            g.effective_m[0] = effective_height(profile, 0, h1, 0, antenna_m[0]);
        if (h2 + 1 + foot[1] < n)
            g.effective_m[1] = effective_height(profile, h2 + 1, n - foot[1], n, antenna_m[1]);
        else
            g.effective_m[1] = effective_height(profile, h2, n, n, antenna_m[1]);
        g.horizon_m[0] = static_cast<double>(h1) * profile.step_m;
        g.horizon_m[1] = static_cast<double>(n - h2) * profile.step_m;
        g.horizon_angle_rad[0] = horizons.angle_rad[0];
        g.horizon_angle_rad[1] = horizons.angle_rad[1];
        return g;
    }

    // In sight, both foregrounds are the ground between the two feet; the horizons are
    // estimated as in the area mode, with the effective heights raised by one factor if
    // the path is longer than the horizons so estimated.
    size_t first = 0, last = n;
    if (foot[0] + foot[1] < n) {
        first = foot[0];
        last = n - foot[1];
    }
    itm_path path;
    path.curvature = curvature;
    path.delta_h_m = g.delta_h_m;
    double base[2] = {effective_height(profile, first, last, 0, antenna_m[0]),
                      effective_height(profile, first, last, n, antenna_m[1])};
    auto estimate = [&](double factor) {
        for (int j = 0; j < 2; ++j) {
            path.effective_m[j] = factor * base[j];
            estimate_horizon_of_height(path, j);
        }
        return path.horizon_m[0] + path.horizon_m[1];
    };
    if (estimate(1) < g.distance_m) {
        g.heights_raised = true;
        double low = 1, high = 2;
        while (estimate(high) < g.distance_m) {
            low = high;
            high *= 2;
        }
        for (int i = 0; i < 100 && high - low > 1e-12 * high; ++i) {
            double middle = (low + high) / 2;
            (estimate(middle) < g.distance_m ? low : high) = middle;
        }
        estimate(high);
    }
    for (int j = 0; j < 2; ++j) {
        g.effective_m[j] = path.effective_m[j];
        g.horizon_m[j] = path.horizon_m[j];
        g.horizon_angle_rad[j] = path.horizon_angle_rad[j];
    }
    return g;
}
