// SPDX-License-Identifier: GPL-3.0-or-later
// The model of one radio path over the ground: the profile along the great circle,
// the Earth's bulge, the first Fresnel zone and the clearance verdict, free-space and
// diffraction loss, the link budget and the antenna heights that would clear the path.
// Pure functions of a profile: they never read a DEM.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "geo/geo.h"

// The sphere of the planner's distances (3958.8 statute miles) in metres.
constexpr double earth_radius_m = 3958.8 * 1609.344;
constexpr double metres_per_foot = 0.3048;
constexpr double metres_per_mile = 1609.344;
constexpr double default_k_factor = 4.0 / 3;

// Positions along the great circle from a to b, at fractions t of the way (0 at a, 1
// at b), in the program's convention (west positive); longitudes within -180..180.
lat_lon great_circle_point(lat_lon a, lat_lon b, double t);

// The steps + 1 points that cut the great circle from a to b into equal steps (to
// within 0.1 m for steps of 3" or less).
std::vector<lat_lon> great_circle_points(lat_lon a, lat_lon b, size_t steps);

// The position across_m to the left (north of an eastward path) of the point at t of
// the way along the great circle from a to b, along the great circle square to it.
lat_lon beside_great_circle(lat_lon a, lat_lon b, double t, double across_m);

// Number of equal steps for a path of this length sampled no coarser than step_m;
// at least 2, so that a path always has a point between its ends.
size_t path_steps(double length_m, double step_m);

// A path's ground, sampled at equal steps: distance_m[0] = 0 (at A), the last the
// path's length (at B).
struct path_profile {
    std::vector<double> distance_m;
    std::vector<double> ground_m;             // above sea level, from the DEM
    double antenna_a_m = 0, antenna_b_m = 0;  // above the ground at each end
    double frequency_mhz = 145;
    double k = default_k_factor;  // effective Earth radius factor
};

// Inline, as the coverage's sweep takes them for every sample of its rays.
constexpr double speed_of_light = 299792458.0;
inline double wavelength_m(double frequency_mhz) { return speed_of_light / (frequency_mhz * 1e6); }

// Height of the Earth's bulge at d1, d2 from the ends: d1 d2 / (2 k a).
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

// Free-space basic transmission loss, 20 log10(4 pi d / lambda) dB.
double free_space_loss_db(double frequency_mhz, double distance_m);

// Loss of a single knife edge of parameter nu, J(nu) in dB: 0 up to nu = -0.78.
double knife_edge_loss_db(double nu);

// Diffraction loss of the whole profile by the Bullington method: one equivalent
// knife edge where the steepest rays from the two antennas meet (or the worst point
// of a line-of-sight path), with the correction for the general path.
double bullington_loss_db(const path_profile& p);

// Bullington's steps, for the coverage's sweep: the nu of the equivalent knife edge of
// an obstructed path of length d between antennas at hts and hrs (metres above sea
// level), where the steepest slope from A (stim) meets the steepest from B (srim),
// kept between first_m and last_m from A; and the loss of the path from the knife
// edge's J(nu).
double bullington_edge_nu(double hts, double hrs, double d, double stim, double srim, double first_m, double last_m,
                          double lambda);
double bullington_total_db(double luc, double d);

// The budget of a link: the transmitter's power and, at each end, the antenna's gain
// and the cables' loss; the receiver's sensitivity.
struct radio_budget {
    double power_w = 25;
    double gain_dbi = 0;
    double cable_db = 2;
    double sensitivity_dbm = -117;
};

// What the budget leaves over a path loss: EIRP + gain - cable - loss - sensitivity.
double margin_db(const radio_budget& budget, double path_loss_db);

// The link's figures over its profile.
struct link_figures {
    terrain_verdict verdict = verdict_no_terrain;
    path_clearance clearance{};
    double free_space_db = 0, diffraction_db = 0, path_loss_db = 0, margin_db = 0;
    int clear_height_a_ft = -1, clear_height_b_ft = -1;  // -1: more than 1000 ft
};

constexpr int clear_height_limit_ft = 1000;

// The smallest whole number of feet (0 to 1000) of antenna at B (at_b) or at A, the
// other kept, that makes the path clear; -1 when none does.
int clear_height_ft(const path_profile& p, bool at_b);

// Everything of the link; the clear heights only when asked, as they cost a search.
link_figures judge_profile(const path_profile& p, const radio_budget& budget, bool heights);
