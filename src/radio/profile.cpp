// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/profile.h"

#include <algorithm>
#include <cmath>

// With no length it returns the height of A's antenna, which spares a division of zero by zero.
double line_of_sight_m(const path_profile& p, size_t i) {
    double d = p.distance_m.back();
    double from = p.ground_m.front() + p.antenna_a_m, to = p.ground_m.back() + p.antenna_b_m;
    return d > 0 ? from + (to - from) * p.distance_m[i] / d : from;
}

terrain_verdict verdict_of(double ratio) {
    return ratio >= 0.6 ? verdict_clear : ratio >= 0 ? verdict_marginal : verdict_obstructed;
}

const char* verdict_name(terrain_verdict verdict) {
    // In the order of terrain_verdict, whose value is the index.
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
    // The ends are left out because the Fresnel radius is 0 there and the ratio would divide by
    // it.
    for (size_t i = 1; i + 1 < p.distance_m.size(); ++i) {
        double d1 = p.distance_m[i], d2 = d - d1;
        double clearance = line_of_sight_m(p, i) - (p.ground_m[i] + earth_bulge_m(d1, d2, p.k));
        double ratio = clearance / fresnel_radius_m(d1, d2, p.frequency_mhz);
        // The NaN test lets the first point in; on equal ratios the point nearer A stays.
        if (std::isnan(c.ratio) || ratio < c.ratio) c = {ratio, i, clearance};
    }
    return c;
}
