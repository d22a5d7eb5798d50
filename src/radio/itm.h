// SPDX-License-Identifier: GPL-3.0-or-later
// The Longley-Rice Irregular Terrain Model (ITM), version 1.2.2: the basic transmission
// loss of a radio path, 20 MHz to 20 GHz, over irregular terrain, with its variability in
// time, location and situation. Two modes: the area mode, where the terrain is known only
// by its irregularity and the model estimates the path's horizons, and the point-to-point
// mode over a profile of the ground. Pure routines over records: no files, no state.
//
// The point-to-point mode comes in two steps, so that a caller can judge many paths
// cheaply: itm_geometry reads a profile once into an itm_path_geometry (its horizons,
// effective heights, terrain irregularity); itm_point_to_point turns that record and the
// radio's figures into a loss. Along a radial whose profile grows a sample at a time
// (coverage), an itm_radial keeps the profile's sums and horizons from step to step; see
// the end of this header.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

enum itm_polarisation : int { itm_horizontal = 0, itm_vertical = 1 };

// The radio climates, numbered as in NTIA's tables.
enum itm_climate : int {
    itm_equatorial = 1,
    itm_continental_subtropical = 2,
    itm_maritime_subtropical = 3,
    itm_desert = 4,
    itm_continental_temperate = 5,
    itm_maritime_temperate_land = 6,
    itm_maritime_temperate_sea = 7,
};

// The care taken to site a terminal on high ground (area mode only).
enum itm_siting : int { itm_random = 0, itm_careful = 1, itm_very_careful = 2 };

// The region of the reference attenuation the path's length falls in: within the smooth
// Earth's horizons, beyond them up to where scatter takes over, and beyond that.
enum itm_mode : int { itm_line_of_sight = 1, itm_diffraction = 2, itm_troposcatter = 3 };

// The modes of variability: how the fractions of time, locations and situations asked
// for are combined. Add itm_no_location_variability and/or itm_no_situation_variability
// to leave those out (NTIA's mdvar: 0-3, +10, +20).
enum itm_variability_mode : int {
    itm_single_message = 0,  // all three combined into one fraction, the situations'
    itm_individual = 1,      // time apart; locations and situations combined (NTIA's "accidental")
    itm_mobile = 2,          // locations and time combined (the time's fraction); situations apart
    itm_broadcast = 3,       // all three apart
};
constexpr int itm_no_location_variability = 10;
constexpr int itm_no_situation_variability = 20;

// The radio's figures, common to both modes.
struct itm_radio {
    double frequency_mhz = 145;
    itm_polarisation polarisation = itm_vertical;
    double permittivity = 15;     // relative permittivity of the ground
    double conductivity = 0.005;  // of the ground, S/m
    itm_climate climate = itm_continental_temperate;
};

// The surface refractivity: N0 reduced to sea level (the path's elevation then gives Ns,
// Ns = N0 exp(-z / 9.46 km)), or Ns itself.
struct itm_refractivity {
    double n_units = 301;
    bool at_sea_level = true;
};

// The fractions the loss is asked for, in percent. A point-to-point path has no location
// variability of its own: add itm_no_location_variability (as NTIA's tables do), or in
// the broadcast mode leave location_pct at 50.
struct itm_fractions {
    int variability = itm_broadcast;  // an itm_variability_mode, plus the flags above
    double time_pct = 50, location_pct = 50, situation_pct = 50;
};

// Ns from N0 at the elevation z: N0 exp(-z / 9.46 km).
double itm_surface_refractivity(double n0, double elevation_m);

// The confidence/reliability form: the fraction of time (reliability) not exceeded with
// the given confidence (the fraction of situations), locations at 50 %.
itm_fractions itm_reliability_confidence(int variability, double reliability_pct, double confidence_pct);

// What was wrong with the inputs when no loss could be computed.
enum itm_error : int {
    itm_ok = 0,
    itm_error_frequency,      // not a positive number
    itm_error_distance,       // not a positive number
    itm_error_antenna,        // a height not a positive number
    itm_error_ground,         // permittivity below 1 or conductivity negative
    itm_error_refractivity,   // Ns negative or so large the Earth's effective curvature is not positive
    itm_error_climate,        // not 1 to 7
    itm_error_variability,    // not a mode with its flags
    itm_error_fraction,       // a percentage not strictly between 0 and 100
    itm_error_terrain,        // a negative terrain irregularity, or a siting not 0 to 2
    itm_error_profile,        // fewer than two heights, a step not positive, a height not a number
};

// Inputs outside the ranges the model was designed for (NTIA Report 82-100, Table 1) or
// values the model had to adjust: the loss is computed, but with less confidence.
enum itm_warning : unsigned {
    itm_warn_frequency = 1u << 0,         // outside 20 MHz to 20 GHz
    itm_warn_distance = 1u << 1,          // outside 1 km to 2000 km
    itm_warn_antenna = 1u << 2,           // a structural height outside 0.5 m to 3000 m
    itm_warn_refractivity = 1u << 3,      // Ns outside 250 to 400 N-units
    itm_warn_fraction = 1u << 4,          // a percentage outside 0.1 to 99.9
    itm_warn_heights_raised = 1u << 5,    // in sight but longer than its estimated horizons: effective heights raised
    itm_warn_no_time_curves = 1u << 6,    // the climate's curves of time variability are not known: left out
};

// The answer of either mode, with the model's intermediate values.
struct itm_result {
    itm_error error = itm_ok;  // other than itm_ok: nothing below was computed
    unsigned warnings = 0;     // itm_warning bits
    double loss_db = 0;        // basic transmission loss at the fractions asked for
    double attenuation_db = 0; // that loss relative to free space, A(qT, qL, qS)
    double reference_db = 0;   // the reference attenuation, the median under a well-mixed atmosphere
    double free_space_db = 0;
    itm_mode mode = itm_line_of_sight;
    // The path as the model used it.
    double distance_m = 0;
    double effective_m[2] = {0, 0};        // effective heights of terminals 1 and 2
    double horizon_m[2] = {0, 0};          // distances to the horizons
    double horizon_angle_rad[2] = {0, 0};  // elevation angles of the horizons
    double delta_h_m = 0;                  // terrain irregularity
    double refractivity = 0;               // Ns, N-units
    double curvature = 0;                  // the Earth's effective curvature, 1/m
    // The variability (dB; the deviations are subtracted from the reference attenuation).
    double effective_distance_m = 0;  // de
    double median_adjustment_db = 0;  // from the reference to the all-year median
    double time_deviation_db = 0, location_deviation_db = 0, situation_deviation_db = 0;
    double deviation_db = 0;  // the three as the mode of variability combines them
};

// The area mode: a path known by its length, its antennas' heights and siting, and the
// terrain's irregularity delta_h (90 m for average terrain, NTIA Report 82-100, Table 2).
struct itm_area_path {
    double distance_m = 10000;
    double antenna_m[2] = {10, 10};
    itm_siting siting[2] = {itm_random, itm_random};
    double delta_h_m = 90;
    itm_refractivity refractivity;
    double elevation_m = 0;  // the region's general elevation, which reduces N0 to Ns
};
itm_result itm_area(const itm_area_path& path, const itm_radio& radio, const itm_fractions& fractions);

// The point-to-point geometry of a profile: what the model needs of the ground.
struct itm_path_geometry {
    itm_error error = itm_ok;       // other than itm_ok: nothing below was computed
    double distance_m = 0;
    double ground_m[2] = {0, 0};           // the ground under terminals 1 (the profile's first height) and 2
    double antenna_m[2] = {0, 0};          // structural heights above that ground
    double effective_m[2] = {0, 0};        // above the foregrounds' least-squares lines, no less than antenna_m
    double horizon_m[2] = {0, 0};          // from each terminal to its horizon
    double horizon_angle_rad[2] = {0, 0};  // the horizons' elevation angles at the antennas
    double delta_h_m = 0;                  // terrain irregularity: interdecile range about the path's line, asymptotic
    double elevation_m = 0;                // the mean height of the profile
    double refractivity = 0;               // Ns, N-units
    double curvature = 0;                  // the Earth's effective curvature, 1/m, from Ns
    bool line_of_sight = false;            // no point of the profile stands above the antennas' line of sight
    bool heights_raised = false;           // line of sight beyond the estimated horizons: effective heights raised
};

// Reusable memory for itm_geometry, so that judging many paths allocates nothing once it
// has grown to the longest profile.
struct itm_scratch {
    std::vector<double> below, below_moment, residuals;
};

// The geometry of the profile of heights (metres above sea level, from terminal 1 to
// terminal 2, in equal steps of step_m) for antennas antenna1_m, antenna2_m above its ends.
// The antennas and the refractivity belong here, not to the loss: the horizons' elevation
// angles are taken from the antennas, over the Earth of the curvature that Ns gives.
// Costs O(n) in the profile's n heights (a few microseconds for 300).
itm_path_geometry itm_geometry(std::span<const double> heights, double step_m, double antenna1_m, double antenna2_m,
                               const itm_refractivity& refractivity, itm_scratch& scratch);

// The loss of the path of the geometry for the radio and the fractions.
itm_result itm_point_to_point(const itm_path_geometry& geometry, const itm_radio& radio,
                              const itm_fractions& fractions);

// A radial from a fixed terminal 1 (coverage), its profile growing outward one height at a
// time, terminal 2 a receiver of fixed height standing on the newest height. The radial
// keeps what carries over from step to step: the running sums of the least-squares lines,
// terminal 1's horizon (a running maximum) and the upper hull of the heights, on which
// terminal 2's horizon is a tangent found in O(log n). itm_radial_geometry then costs O(n)
// for the order statistics of delta_h: the residuals about the path's line all move as the
// line moves with every new height, so they are found afresh (selection, not a sort).
// The refractivity stays that given at the start (Ns, e.g. from N0 and the site's or the
// whole radial's elevation), so that the Earth's curvature, and with it the hull, hold
// along the radial: itm_radial_geometry gives what itm_geometry gives for the profile so
// far with that Ns (itm_refractivity{ns, false}); where two heights stand at one elevation
// angle from terminal 2, either may be its horizon. A radial reused for the next one
// allocates nothing once it has grown to the longest.
struct itm_radial {
    double step_m = 0;
    double antenna_m[2] = {0, 0};
    double refractivity = 0, curvature = 0;
    std::vector<double> heights;
    std::vector<double> below, below_moment;  // running sums of z - z0 and of i (z - z0)
    std::vector<double> flat;                 // z - curvature x^2 / 2: the heights with the bulge seen from terminal 1
    std::vector<size_t> hull;                 // the upper hull of (i, flat) over the heights between the ends
    double best_angle_rad = 0;                // terminal 1's highest elevation angle over those heights
    size_t best_index = 0;
    size_t unfinite = 0;  // heights that are not numbers
    // How much the profile may grow before the interdecile range of delta_h is found
    // afresh, as a share of its length: 0 (the default) at every height, exactly; 1/64
    // keeps the range of a profile up to 1/64 shorter, some 64 ln(n) selections along a
    // radial of n heights instead of n (coverage: half its time).
    double delta_h_refresh = 0;
    double interdecile_m = 0;  // the range last found, and the intervals of the profile then
    size_t interdecile_intervals = 0;
};

// Starts a radial at terminal 1's ground height z0_m, with antennas antenna1_m at terminal 1
// and antenna2_m at each receiver, heights every step_m, and the surface refractivity Ns.
void itm_radial_start(itm_radial& radial, double z0_m, double step_m, double antenna1_m, double antenna2_m, double ns);

// Adds the next height outward: the receiver now stands on it.
void itm_radial_extend(itm_radial& radial, double z_m);

// Puts z_m in the place of the newest height, the receiver's ground, as if it had been
// added so (the heights between the ends, which the hull and horizon hold, stay): for a
// receiver whose own ground differs from the profile's there. O(1).
void itm_radial_move_end(itm_radial& radial, double z_m);

// The geometry of the profile so far (at least two heights); the radial keeps the
// interdecile range it found.
itm_path_geometry itm_radial_geometry(itm_radial& radial, itm_scratch& scratch);
