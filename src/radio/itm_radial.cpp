// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "radio/itm_inputs.h"
#include "radio/itm_path.h"
#include "radio/itm_profile.h"

// Keeps a terrain profile that grows outward from a fixed first terminal, so that the horizons at
// each length are found without scanning every height again. A radial is started once, then
// extended by a height per step; its last height may be moved before the geometry is asked for.
// Running sums, the best angle from terminal 1 and an upper hull carry the work from one length to
// the next. The last height is the receiver's ground: it joins the horizon search only when a
// further height is added.
void itm_radial_start(itm_radial& radial, double z0_m, double step_m, double antenna1_m, double antenna2_m, double ns) {
    radial.step_m = step_m;
    radial.antenna_m[0] = antenna1_m;
    radial.antenna_m[1] = antenna2_m;
    radial.refractivity = ns;
    radial.curvature = effective_curvature(ns);
    radial.heights.assign(1, z0_m);
    radial.below.assign(1, 0.0);
    radial.below_moment.assign(1, 0.0);
    // The sums have one entry more than the heights: entry k adds the rises of heights 0 to k - 1.
    // Heights 100, 103, 105 give below 0, 0, 3, 8 and below_moment 0, 0, 3, 13.
    radial.below.push_back(0);
    radial.below_moment.push_back(0);
    radial.flat.assign(1, z0_m);
    radial.hull.clear();
    radial.best_angle_rad = -INFINITY;
    radial.best_index = 0;
    radial.unfinite = !std::isfinite(z0_m);
    radial.interdecile_intervals = 0;
}

namespace {

// Whether the middle of three hull points is on or below the chord of the other two.
bool not_above(const itm_radial& r, size_t a, size_t b, size_t c) {
    double xa = static_cast<double>(a), xb = static_cast<double>(b), xc = static_cast<double>(c);
    // The sign of a cross product, with a < b < c; indices serve as distances because the step is
    // even. Flat heights 0, 1, 4 at 0, 1, 2 give 1 * 4 - 1 * 2 = 2, so the middle point goes.
    return (xb - xa) * (r.flat[c] - r.flat[a]) - (r.flat[b] - r.flat[a]) * (xc - xa) >= 0;
}

}  // namespace

void itm_radial_extend(itm_radial& radial, double z_m) {
    size_t n = radial.heights.size();  // the new height's index
    double x = static_cast<double>(n) * radial.step_m;
    radial.heights.push_back(z_m);
    radial.unfinite += !std::isfinite(z_m);
    double rise = z_m - radial.heights[0];
    radial.below.push_back(radial.below.back() + rise);
    radial.below_moment.push_back(radial.below_moment.back() + static_cast<double>(n) * rise);
    // The curvature is taken off from the first terminal's side, so a point's value stays valid
    // however far the path grows.
    radial.flat.push_back(z_m - radial.curvature * x * x / 2);
    // The former receiver's height now lies between the ends.
    size_t between = n - 1;
    if (between == 0) return;
    double from = radial.heights[0] + radial.antenna_m[0];
    double angle = elevation_angle(from, radial.heights[between], static_cast<double>(between) * radial.step_m,
                                   radial.curvature);
    // Strictly greater: of equal angles the point nearest terminal 1 stays the horizon.
    if (angle > radial.best_angle_rad) {
        radial.best_angle_rad = angle;
        radial.best_index = between;
    }
    // The new end is left off the hull, which is why itm_radial_move_end need not touch it.
    std::vector<size_t>& hull = radial.hull;
    while (hull.size() >= 2 && not_above(radial, hull[hull.size() - 2], hull.back(), between)) hull.pop_back();
    hull.push_back(between);
}

void itm_radial_move_end(itm_radial& radial, double z_m) {
    size_t n = radial.heights.size() - 1;
    if (n == 0) return;
    double x = static_cast<double>(n) * radial.step_m, rise = z_m - radial.heights[0];
    radial.unfinite += !std::isfinite(z_m);
    // Must read the old height before it is overwritten, or the count of non-finite heights would
    // drift.
    radial.unfinite -= !std::isfinite(radial.heights[n]);
    radial.heights[n] = z_m;
    radial.below[n + 1] = radial.below[n] + rise;
    radial.below_moment[n + 1] = radial.below_moment[n] + static_cast<double>(n) * rise;
    radial.flat[n] = z_m - radial.curvature * x * x / 2;
}

itm_path_geometry itm_radial_geometry(itm_radial& radial, itm_scratch& scratch) {
    itm_path_geometry failed;
    // The heights were counted as they came: the profile's check needs only its ends.
    const double ends[2] = {radial.heights.front(), radial.heights.back()};
    failed.error = check_profile(std::span<const double>(ends, radial.heights.size() < 2 ? 1 : 2), radial.step_m,
                                 radial.antenna_m);
    if (failed.error == itm_ok && radial.unfinite) failed.error = itm_error_profile;
    if (failed.error == itm_ok) failed.error = check_refractivity(radial.refractivity);
    if (failed.error != itm_ok) return failed;
    size_t n = radial.heights.size() - 1;
    double d = static_cast<double>(n) * radial.step_m, gamma = radial.curvature;
    double from[2] = {radial.heights[0] + radial.antenna_m[0], radial.heights[n] + radial.antenna_m[1]};
    profile_horizons h;
    // With no point between the ends the best angle is still -infinity, so the path is in sight
    // and the empty hull is not searched.
    h.line_of_sight = !(radial.best_angle_rad > elevation_angle(from[0], from[1], d, gamma));
    if (!h.line_of_sight) {
        h.index[0] = radial.best_index;
        h.angle_rad[0] = radial.best_angle_rad;
        // The elevation angles from terminal 2 rise and then fall along the upper hull.
        auto angle = [&](size_t p) {
            size_t i = radial.hull[p];
            return elevation_angle(from[1], radial.heights[i], d - static_cast<double>(i) * radial.step_m, gamma);
        };
        size_t low = 0, high = radial.hull.size() - 1;
        while (low < high) {
            size_t middle = (low + high) / 2;
            // Angles 1, 3, 2, 0 along the hull: middle 1 sets high to 1, then middle 0 sets low to
            // 1, the peak. A tie moves towards terminal 2.
            if (angle(middle + 1) >= angle(middle))
                low = middle + 1;
            else
                high = middle;
        }
        h.index[1] = radial.hull[low];
        h.angle_rad[1] = angle(low);
    }
    profile_view view{radial.heights.data(), radial.below.data(), radial.below_moment.data(), n, radial.step_m};
    scratch.residuals.resize(radial.heights.size());
    // With delta_h_refresh 0.25, a range figured at 100 intervals serves from 100 to 125 and is
    // figured anew at 126. In between, a moved end does not renew it.
    if (radial.delta_h_refresh <= 0 || radial.interdecile_intervals == 0 || n < radial.interdecile_intervals ||
        static_cast<double>(n) > static_cast<double>(radial.interdecile_intervals) * (1 + radial.delta_h_refresh)) {
        radial.interdecile_m = profile_interdecile_range(view, radial.antenna_m, scratch.residuals.data());
        radial.interdecile_intervals = n;
    }
    return geometry_of_profile(view, h, radial.antenna_m, radial.refractivity, gamma, scratch.residuals.data(),
                               radial.interdecile_m);
}
