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
// (Held to a billion, past any profile, so that two of them add without overflow.)
size_t foot_of(double antenna_m, double step_m) {
    double feet = std::ceil(15 * antenna_m / step_m);
    return feet < 1e9 ? static_cast<size_t>(feet) : size_t{1000000000};
}

// The effective height: the antenna's height above its foreground's least-squares line
// carried back under it, never less than its structural height.
double effective_height(const profile_view& profile, size_t first, size_t last, size_t terminal, double antenna_m) {
    double ground = profile.heights[terminal];
    double line = line_height_at(profile, first, last, static_cast<double>(terminal));
    return antenna_m + std::max(0.0, ground - line);
}

// The share F(v) of a stretch's length where the terrain's residual is at most v, with the
// heights on straight lines between the samples: F is piecewise linear in v, its corners at
// the samples' residuals. Each pass gives F and its slope at v, and the nearest corners below
// and above v, between which F is that line.
struct share_at {
    double share = 0, slope = 0, corner_below = -INFINITY, corner_above = INFINITY;
};
share_at share_of(const double* residuals, size_t count, double v) {
    share_at f;
    double whole = 0, slope = 0;
    auto corner = [&](double r) {
        if (r <= v) f.corner_below = std::max(f.corner_below, r);
        if (r >= v) f.corner_above = std::min(f.corner_above, r);
    };
    for (size_t i = 0; i + 1 < count; ++i) {
        corner(residuals[i]);
        double a = std::min(residuals[i], residuals[i + 1]), b = std::max(residuals[i], residuals[i + 1]);
        if (v >= b) {
            whole += 1;
        } else if (v > a) {
            double inverse = 1 / (b - a);
            whole += (v - a) * inverse;
            slope += inverse;
        }
    }
    corner(residuals[count - 1]);
    double segments = static_cast<double>(count - 1);
    f.share = whole / segments;
    f.slope = slope / segments;
    return f;
}

// The residual v where F(v) = p, from the guess: Newton's steps, done once a step lands
// between the corners around its start (F is linear there, so the step is exact), kept
// within a bracket that halves where a step would leave it (at F's jumps and flat stretches).
double share_quantile(const double* residuals, size_t count, double p, double below, double above, double v) {
    for (int i = 0; i < 100 && above - below > 1e-9; ++i) {
        share_at f = share_of(residuals, count, v);
        if (f.share == p) return v;
        (f.share < p ? below : above) = v;
        double next = f.slope > 0 ? v + (p - f.share) / f.slope : NAN;
        if (next >= f.corner_below && next <= f.corner_above) return next;
        v = next > below && next < above ? next : (below + above) / 2;
    }
    return v;
}

// The interdecile range of the terrain about its least-squares line over the samples first
// to last: its range once the highest and the lowest tenth of the stretch's length are set
// aside ("the total range of elevations after the highest 10% and lowest 10% have been
// removed", NTIA Report 82-100, 3.1), the terrain read as a function of the distance. The
// samples' own tenths, found by selection, start the search.
double interdecile_range(const profile_view& profile, size_t first, size_t last, double* residuals) {
    size_t count = last - first + 1;
    profile_line line = line_through(profile, first, last);
    auto fill = [&] {
        for (size_t i = 0; i < count; ++i)
            residuals[i] = profile.heights[first + i] - line.at(static_cast<double>(first + i));
    };
    fill();
    size_t tenth = count / 10;
    double* low = residuals + tenth;
    double* high = residuals + (count - 1 - tenth);
    std::nth_element(residuals, low, residuals + count);
    double low_guess = *low;
    std::nth_element(low, high, residuals + count);
    double high_guess = *high;
    double bottom = *std::min_element(residuals, low + 1), top = *std::max_element(high, residuals + count);
    if (!(top > bottom)) return 0;
    fill();
    return share_quantile(residuals, count, 0.9, bottom, top, high_guess) -
           share_quantile(residuals, count, 0.1, bottom, top, low_guess);
}

}  // namespace

double profile_interdecile_range(const profile_view& profile, const double antenna_m[2], double* residuals) {
    size_t n = profile.intervals;
    size_t foot[2] = {foot_of(antenna_m[0], profile.step_m), foot_of(antenna_m[1], profile.step_m)};
    bool apart = foot[0] + foot[1] < n;
    return interdecile_range(profile, apart ? foot[0] : 0, apart ? n - foot[1] : n, residuals);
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

    // delta_h(d) of the ground beyond the two feet (the whole profile when they meet), made
    // asymptotic by NTIA Report 82-100's eq. 1.
    size_t foot[2] = {foot_of(antenna_m[0], profile.step_m), foot_of(antenna_m[1], profile.step_m)};
    bool apart = foot[0] + foot[1] < n;
    if (std::isnan(interdecile_m)) interdecile_m = profile_interdecile_range(profile, antenna_m, residuals);
    g.delta_h_m = interdecile_m / (1 - 0.8 * std::exp(-g.distance_m / 50e3));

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
    size_t first = apart ? foot[0] : 0, last = apart ? n - foot[1] : n;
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
