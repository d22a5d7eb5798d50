// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "radio/itm_answer.h"
#include "radio/itm_inputs.h"

// Checks the inputs in turn, builds a path from the region's general figures rather than a
// profile, and passes it to answer_path for the loss. The first failing check returns at once with
// its error, so the path is built only from inputs that passed. Warnings gather in the same result
// along the way.
itm_result itm_area(const itm_area_path& area, const itm_radio& radio, const itm_fractions& fractions) {
    itm_result result;
    double ns = area.refractivity.at_sea_level ? itm_surface_refractivity(area.refractivity.n_units, area.elevation_m)
                                               : area.refractivity.n_units;
    if ((result.error = check_radio(radio, result.warnings)) != itm_ok) return result;
    if ((result.error = check_fractions(fractions, result.warnings)) != itm_ok) return result;
    if ((result.error = check_path(area.distance_m, area.antenna_m, ns, result.warnings)) != itm_ok) return result;
    for (int j = 0; j < 2; ++j)
        if (area.siting[j] < itm_random || area.siting[j] > itm_very_careful) result.error = itm_error_terrain;
    // Written as a negated comparison so that a NaN, which fails every comparison, is refused too;
    // isfinite then catches infinity.
    if (!(area.delta_h_m >= 0) || !std::isfinite(area.delta_h_m)) result.error = itm_error_terrain;
    if (result.error != itm_ok) return result;

    itm_path path;
    path.point_to_point = false;
    path.distance_m = area.distance_m;
    path.wave_number = wave_number_of(radio.frequency_mhz);
    path.delta_h_m = area.delta_h_m;
    path.refractivity = ns;
    path.curvature = effective_curvature(ns);
    path.impedance = ground_impedance(path.wave_number, radio.permittivity, radio.conductivity, radio.polarisation);
    for (int j = 0; j < 2; ++j) {
        path.antenna_m[j] = area.antenna_m[j];
        // The horizon is estimated from the path itself, so the fields above are filled in first,
        // and finish_path runs once both terminals are done.
        estimate_horizon(path, j, area.siting[j]);
    }
    finish_path(path);
    answer_path(path, radio, fractions, result);
    return result;
}
