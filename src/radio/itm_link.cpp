// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/itm_link.h"

#include <algorithm>

#include "radio/loss.h"

namespace {

// Paths shorter than this are free space at 1 m, as free_space_loss_db takes them.
const double shortest_m = 1;

}  // namespace

// Copies the values unchecked; check_radio judges them once the model is called.
itm_radio itm_radio_of(const itm_inputs& inputs, double frequency_mhz) {
    itm_radio radio;
    radio.frequency_mhz = frequency_mhz;
    radio.polarisation = inputs.polarisation;
    radio.permittivity = inputs.permittivity;
    radio.conductivity = inputs.conductivity;
    radio.climate = inputs.climate;
    return radio;
}

itm_fractions itm_fractions_of(const itm_inputs& inputs) {
    return itm_reliability_confidence(itm_broadcast, inputs.time_pct, inputs.confidence_pct);
}

// The order of the arguments matters: std::max returns its first when the comparison fails, so a
// NaN height stays NaN and is refused by the checks instead of turning into 0.5.
double itm_antenna_m(double antenna_m) { return std::max(antenna_m, 0.5); }

itm_result itm_of_profile(const path_profile& p, const itm_inputs& inputs, itm_scratch& scratch) {
    double d = p.distance_m.back();
    // Besides short paths and NaN, this stops a lone sample at distance 0 before distance_m[1] is
    // read as the step below. The profile must not be empty, and its distances must start at 0.
    if (!(d >= shortest_m)) return {};
    itm_path_geometry geometry = itm_geometry(p.ground_m, p.distance_m[1], itm_antenna_m(p.antenna_a_m),
                                              itm_antenna_m(p.antenna_b_m), {inputs.n0, true}, scratch);
    return itm_point_to_point(geometry, itm_radio_of(inputs, p.frequency_mhz), itm_fractions_of(inputs));
}

itm_result itm_of_length(double distance_m, double antenna_a_m, double antenna_b_m, double frequency_mhz,
                         const itm_inputs& inputs) {
    if (!(distance_m >= shortest_m)) return {};
    itm_area_path path;
    path.distance_m = distance_m;
    path.antenna_m[0] = itm_antenna_m(antenna_a_m);
    path.antenna_m[1] = itm_antenna_m(antenna_b_m);
    path.delta_h_m = inputs.delta_h_m;
    path.refractivity = {inputs.n0, true};
    return itm_area(path, itm_radio_of(inputs, frequency_mhz), itm_fractions_of(inputs));
}

void take_itm_answer(const itm_result& answer, double frequency_mhz, double distance_m, const terrain_settings& settings,
                     link_figures& f) {
    itm_figures& itm = f.itm;
    itm.time_pct = settings.itm.time_pct;
    itm.confidence_pct = settings.itm.confidence_pct;
    // The distance is tested again because itm_of_profile and itm_of_length return a default
    // result for short paths, which holds no computed loss. In this branch the model's
    // intermediate values in f.itm stay as they came in.
    if (!(distance_m >= shortest_m) || answer.error != itm_ok) {
        // No length to speak of (the inputs are checked before any path is judged).
        f.free_space_db = free_space_loss_db(frequency_mhz, distance_m);
        f.diffraction_db = 0;
    } else {
        f.free_space_db = answer.free_space_db;
        // This is the model's whole attenuation beyond free space, whatever the mode, not
        // diffraction alone; 110 dB of free space and 15 dB here make a path loss of 125 dB.
        f.diffraction_db = answer.attenuation_db;
        itm.mode = answer.mode;
        itm.reference_db = answer.reference_db;
        itm.delta_h_m = answer.delta_h_m;
        for (int j = 0; j < 2; ++j) {
            itm.horizon_m[j] = answer.horizon_m[j];
            itm.horizon_angle_rad[j] = answer.horizon_angle_rad[j];
            itm.effective_m[j] = answer.effective_m[j];
        }
        itm.warnings = answer.warnings;
    }
    f.path_loss_db = f.free_space_db + f.diffraction_db;
    // The order is fixed: the margin is taken from the path loss just summed, and the verdict from
    // that margin.
    f.margin_db = margin_db(settings.budget, f.path_loss_db);
    f.verdict = verdict_of_margin(settings.budget, f.margin_db);
}
