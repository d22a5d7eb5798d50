// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/itm_answer.h"

#include <cmath>

#include "radio/itm_reference.h"
#include "radio/itm_variability.h"

// Turns a prepared path into the finished result in one pass: the reference attenuation comes
// first, the variability is applied to it, and free space is added to give the loss. The path's
// own figures are then copied over. It does not check the path or touch result.error, so callers
// settle the errors beforehand.
void answer_path(const itm_path& path, const itm_radio& radio, const itm_fractions& fractions, itm_result& result) {
    reference_attenuation reference = reference_attenuation_of(path);
    result.reference_db = reference.attenuation_db;
    result.mode = reference.mode;
    apply_variability(path, reference.attenuation_db, radio.climate, fractions, result);
    // Free space in the model's own units: 20 log(4 pi d / lambda) = 20 log(2 k d).
    result.free_space_db = 20 * std::log10(2 * path.wave_number * path.distance_m);
    // attenuation_db is not assigned in this function, so the sum has to come after
    // apply_variability has been handed the result.
    result.loss_db = result.free_space_db + result.attenuation_db;
    result.distance_m = path.distance_m;
    for (int j = 0; j < 2; ++j) {
        result.effective_m[j] = path.effective_m[j];
        result.horizon_m[j] = path.horizon_m[j];
        result.horizon_angle_rad[j] = path.horizon_angle_rad[j];
    }
    result.delta_h_m = path.delta_h_m;
    result.refractivity = path.refractivity;
    result.curvature = path.curvature;
}
