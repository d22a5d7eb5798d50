// SPDX-License-Identifier: GPL-3.0-or-later
// One radio path's profile and its geometry: the ground sampled from A to B, the
// Earth's bulge, the first Fresnel zone, the line of sight and the clearance verdict.
// Pure routines over the profile record, for the planner and the viewer alike: they
// never read a DEM.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "radio/units.h"

constexpr double default_k_factor = 4.0 / 3;

// A path's ground, sampled at equal steps: distance_m[0] = 0 (at A), the last the
// path's length (at B).
struct path_profile {
    std::vector<double> distance_m;
    std::vector<double> ground_m;             // above sea level, from the DEM
    double antenna_a_m = 0, antenna_b_m = 0;  // above the ground at each end
    double frequency_mhz = 145;
    double k = default_k_factor;  // effective Earth radius factor
};

// Height of the Earth's bulge at d1, d2 from the ends: d1 d2 / (2 k a). Inline, as the
// coverage's sweep takes it for every sample of its rays, as it does the zone's radius.
inline double earth_bulge_m(double d1_m, double d2_m, double k) { return d1_m * d2_m / (2 * k * earth_radius_m); }

// Radius of the first Fresnel zone: sqrt(lambda d1 d2 / (d1 + d2)); 0 at the ends.
inline double fresnel_radius_m(double d1_m, double d2_m, double frequency_mhz) {
    double d = d1_m + d2_m;
    return d > 0 ? std::sqrt(wavelength_m(frequency_mhz) * d1_m * d2_m / d) : 0;
}

// Height of the line of sight above sea level at point i.
double line_of_sight_m(const path_profile& p, size_t i);

enum terrain_verdict { verdict_clear, verdict_marginal, verdict_obstructed, verdict_no_terrain };

// clear at ratio 0.6 or more, marginal from 0, obstructed below.
terrain_verdict verdict_of(double ratio);
const char* verdict_name(terrain_verdict verdict);

struct path_clearance {
    double ratio;        // smallest clearance / R1 between the ends; NaN for a path without length
    size_t worst;        // the point where it is smallest
    double clearance_m;  // line of sight - (ground + bulge) there
};

// The clearance of the path's points between its ends.
path_clearance clearance_of(const path_profile& p);
