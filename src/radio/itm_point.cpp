// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/itm_answer.h"
#include "radio/itm_inputs.h"

// Runs the point-to-point mode on a geometry already worked out from a profile. The geometry's own
// error comes first, then the checks of radio, fractions and path; the first failure returns a
// result holding that error and the warnings gathered so far. Otherwise the values are gathered
// into an itm_path for answer_path to fill in the result.
itm_result itm_point_to_point(const itm_path_geometry& geometry, const itm_radio& radio,
                              const itm_fractions& fractions) {
    itm_result result;
    if ((result.error = geometry.error) != itm_ok) return result;
    if ((result.error = check_radio(radio, result.warnings)) != itm_ok) return result;
    if ((result.error = check_fractions(fractions, result.warnings)) != itm_ok) return result;
    if ((result.error = check_path(geometry.distance_m, geometry.antenna_m, geometry.refractivity, result.warnings)) !=
        itm_ok)
        return result;
    if (geometry.heights_raised) result.warnings |= itm_warn_heights_raised;

    itm_path path;
    path.point_to_point = true;
    path.distance_m = geometry.distance_m;
    path.wave_number = wave_number_of(radio.frequency_mhz);
    path.delta_h_m = geometry.delta_h_m;
    path.refractivity = geometry.refractivity;
    path.curvature = geometry.curvature;
    path.impedance = ground_impedance(path.wave_number, radio.permittivity, radio.conductivity, radio.polarisation);
    for (int j = 0; j < 2; ++j) {
        path.antenna_m[j] = geometry.antenna_m[j];
        path.effective_m[j] = geometry.effective_m[j];
        path.horizon_m[j] = geometry.horizon_m[j];
        path.horizon_angle_rad[j] = geometry.horizon_angle_rad[j];
    }
    // Must follow the loop and the curvature, as it sums the horizons and derives the smooth-Earth
    // ones, and must precede answer_path.
    finish_path(path);
    answer_path(path, radio, fractions, result);
    return result;
}
