// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain_model.h"

#include <algorithm>
#include <cmath>

namespace {

const double radians = M_PI / 180;

struct unit_vector {
    double x, y, z;
};

unit_vector vector_of(lat_lon p) {
    double lat = p.lat * radians, lon = -p.lon * radians;
    return {cos(lat) * cos(lon), cos(lat) * sin(lon), sin(lat)};
}

// Spherical interpolation between the unit vectors of two positions.
struct arc {
    unit_vector u, v;
    double angle;
    lat_lon at(double t) const {
        double wa = 1 - t, wb = t;
        if (angle > 1e-12) {
            wa = sin((1 - t) * angle) / sin(angle);
            wb = sin(t * angle) / sin(angle);
        }
        double x = wa * u.x + wb * v.x, y = wa * u.y + wb * v.y, z = wa * u.z + wb * v.z;
        return {atan2(z, std::hypot(x, y)) / radians, -atan2(y, x) / radians};
    }
};

arc arc_of(lat_lon a, lat_lon b) {
    unit_vector u = vector_of(a), v = vector_of(b);
    return {u, v, acos(std::clamp(u.x * v.x + u.y * v.y + u.z * v.z, -1.0, 1.0))};
}

}  // namespace

lat_lon great_circle_point(lat_lon a, lat_lon b, double t) { return arc_of(a, b).at(t); }

std::vector<lat_lon> great_circle_points(lat_lon a, lat_lon b, size_t steps) {
    // Every 16th point on the circle itself, and those between on the straight line
    // in degrees between them: a path of 3" steps strays from the circle by under
    // 0.1 m so (its chords are 1.5 km), at an eighth of the cost. Near the poles, or
    // where the longitude turns fast, every point is on the circle.
    const size_t knot = 16;
    arc path = arc_of(a, b);
    std::vector<lat_lon> points(steps + 1);
    for (size_t i = 0; i <= steps; i += knot) points[i] = path.at(static_cast<double>(i) / steps);
    points[steps] = path.at(1);
    for (size_t first = 0; first < steps; first += knot) {
        size_t last = std::min(first + knot, steps);
        lat_lon p = points[first], q = points[last];
        double d_lon = std::remainder(q.lon - p.lon, 360.0);
        bool straight = std::fabs(d_lon) < 0.5 && std::fabs(p.lat) < 89 && std::fabs(q.lat) < 89;
        for (size_t i = first + 1; i < last; ++i) {
            if (!straight) {
                points[i] = path.at(static_cast<double>(i) / steps);
                continue;
            }
            double f = static_cast<double>(i - first) / (last - first);
            double lon = p.lon + f * d_lon;
            points[i] = {p.lat + f * (q.lat - p.lat), lon > 180 ? lon - 360 : lon < -180 ? lon + 360 : lon};
        }
    }
    return points;
}

lat_lon beside_great_circle(lat_lon a, lat_lon b, double t, double across_m) {
    arc path = arc_of(a, b);
    lat_lon on = path.at(t);
    unit_vector m = vector_of(on), u = path.u, v = path.v;
    // the pole of the great circle: u x v, made a unit
    unit_vector pole{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    double length = std::sqrt(pole.x * pole.x + pole.y * pole.y + pole.z * pole.z);
    if (!(length > 0)) return on;
    double angle = across_m / earth_radius_m, c = cos(angle), s = sin(angle) / length;
    double x = c * m.x + s * pole.x, y = c * m.y + s * pole.y, z = c * m.z + s * pole.z;
    return {atan2(z, std::hypot(x, y)) / radians, -atan2(y, x) / radians};
}

size_t path_steps(double length_m, double step_m) {
    double steps = std::ceil(length_m / step_m);
    return steps < 2 ? 2 : static_cast<size_t>(steps);
}

double line_of_sight_m(const path_profile& p, size_t i) {
    double d = p.distance_m.back();
    double from = p.ground_m.front() + p.antenna_a_m, to = p.ground_m.back() + p.antenna_b_m;
    return d > 0 ? from + (to - from) * p.distance_m[i] / d : from;
}

terrain_verdict verdict_of(double ratio) {
    return ratio >= 0.6 ? verdict_clear : ratio >= 0 ? verdict_marginal : verdict_obstructed;
}

const char* verdict_name(terrain_verdict verdict) {
    static const char* const names[] = {"clear", "marginal", "obstructed", "no_terrain"};
    return names[verdict];
}

path_clearance clearance_of(const path_profile& p) {
    path_clearance c{NAN, 0, 0};
    double d = p.distance_m.back();
    if (!(d > 0)) {
        c.clearance_m = std::min(p.antenna_a_m, p.antenna_b_m);
        return c;
    }
    for (size_t i = 1; i + 1 < p.distance_m.size(); ++i) {
        double d1 = p.distance_m[i], d2 = d - d1;
        double clearance = line_of_sight_m(p, i) - (p.ground_m[i] + earth_bulge_m(d1, d2, p.k));
        double ratio = clearance / fresnel_radius_m(d1, d2, p.frequency_mhz);
        if (std::isnan(c.ratio) || ratio < c.ratio) c = {ratio, i, clearance};
    }
    return c;
}

double free_space_loss_db(double frequency_mhz, double distance_m) {
    return 20 * std::log10(4 * M_PI * std::max(distance_m, 1.0) / wavelength_m(frequency_mhz));
}

double knife_edge_loss_db(double nu) {
    if (nu <= -0.78) return 0;
    return 6.9 + 20 * std::log10(std::sqrt((nu - 0.1) * (nu - 0.1) + 1) + nu - 0.1);
}

double bullington_loss_db(const path_profile& p) {
    size_t n = p.distance_m.size();
    double d = p.distance_m.back();
    if (!(d > 0) || n < 3) return 0;
    double lambda = wavelength_m(p.frequency_mhz);
    double hts = p.ground_m.front() + p.antenna_a_m, hrs = p.ground_m.back() + p.antenna_b_m;
    auto height = [&](size_t i) { return p.ground_m[i] + earth_bulge_m(p.distance_m[i], d - p.distance_m[i], p.k); };
    double stim = -INFINITY;  // the steepest slope from A to a point of the profile
    for (size_t i = 1; i + 1 < n; ++i) stim = std::max(stim, (height(i) - hts) / p.distance_m[i]);
    double str = (hrs - hts) / d;  // the slope of the line of sight
    double luc;
    if (stim <= str) {
        double nu_max = -INFINITY;
        for (size_t i = 1; i + 1 < n; ++i) {
            double di = p.distance_m[i];
            double above = height(i) - (hts * (d - di) + hrs * di) / d;
            nu_max = std::max(nu_max, above * std::sqrt(2 * d / (lambda * di * (d - di))));
        }
        luc = knife_edge_loss_db(nu_max);
    } else {
        double srim = -INFINITY;  // the steepest slope from B
        for (size_t i = 1; i + 1 < n; ++i) srim = std::max(srim, (height(i) - hrs) / (d - p.distance_m[i]));
        luc = knife_edge_loss_db(bullington_edge_nu(hts, hrs, d, stim, srim, p.distance_m[1], p.distance_m[n - 2], lambda));
    }
    return bullington_total_db(luc, d);
}

double bullington_edge_nu(double hts, double hrs, double d, double stim, double srim, double first_m, double last_m,
                          double lambda) {
    // Where the two rays meet; kept between the first and last points against
    // rounding when the path only grazes the ground.
    double db = std::clamp((hrs - hts + srim * d) / (stim + srim), first_m, last_m);
    return (hts + stim * db - (hts * (d - db) + hrs * db) / d) * std::sqrt(2 * d / (lambda * db * (d - db)));
}

double bullington_total_db(double luc, double d) { return luc + (1 - std::exp(-luc / 6)) * (10 + 0.02 * d / 1000); }

double margin_db(const radio_budget& budget, double path_loss_db) {
    double eirp_dbm = 10 * std::log10(budget.power_w * 1000) + budget.gain_dbi - budget.cable_db;
    return eirp_dbm + budget.gain_dbi - budget.cable_db - path_loss_db - budget.sensitivity_dbm;
}

int clear_height_ft(const path_profile& p, bool at_b) {
    // The clearance of every point grows with either antenna, so the heights that
    // clear the path are all those from the smallest one up: found by halving.
    path_profile trial = p;
    double& antenna = at_b ? trial.antenna_b_m : trial.antenna_a_m;
    auto clears = [&](int feet) {
        antenna = feet * metres_per_foot;
        double ratio = clearance_of(trial).ratio;
        return std::isnan(ratio) || ratio >= 0.6;
    };
    if (!clears(clear_height_limit_ft)) return -1;
    int low = 0, high = clear_height_limit_ft;  // high clears
    if (clears(low)) return low;
    while (high - low > 1) {
        int mid = (low + high) / 2;
        (clears(mid) ? high : low) = mid;
    }
    return high;
}

link_figures judge_profile(const path_profile& p, const radio_budget& budget, bool heights) {
    link_figures f;
    f.clearance = clearance_of(p);
    f.verdict = std::isnan(f.clearance.ratio) ? verdict_clear : verdict_of(f.clearance.ratio);
    f.free_space_db = free_space_loss_db(p.frequency_mhz, p.distance_m.back());
    f.diffraction_db = bullington_loss_db(p);
    f.path_loss_db = f.free_space_db + f.diffraction_db;
    f.margin_db = margin_db(budget, f.path_loss_db);
    if (heights) {
        f.clear_height_a_ft = clear_height_ft(p, false);
        f.clear_height_b_ft = clear_height_ft(p, true);
    }
    return f;
}
