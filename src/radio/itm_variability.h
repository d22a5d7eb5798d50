// SPDX-License-Identifier: GPL-3.0-or-later
// The variability of the Irregular Terrain Model (the algorithm's section 5): the
// quantiles of the attenuation in time, location and situation about the reference
// attenuation, combined as the mode of variability asks, and the radio climates' figures.
#pragma once

#include "radio/itm_path.h"

// The climate's curves of time variability at the effective distance de: the adjustment
// from the reference attenuation to the all-year median, V_med (5.5), and the slopes below
// and above the median, sigma_T- and sigma_T+ (5.7). known is false where the model's
// description does not give them.
struct time_curves {
    bool known = false;
    double median_db = 0, sigma_minus_db = 0, sigma_plus_db = 0;
};
time_curves climate_time_curves(itm_climate climate, double effective_distance_m);

// The climate's constants of the ducting (low probability) case, Table 5.1: the deviate
// z_D beyond which the slope is C_D sigma_T+ (z_D infinite where there is none).
struct ducting_constants {
    double deviate = 0, factor = 0;
};
ducting_constants climate_ducting(itm_climate climate);

// The effective distance de (5.3), (5.4).
double effective_distance_of(const itm_path& path);

// The attenuation A(qT, qL, qS) (5.1), (5.2) from the reference attenuation, with its parts
// written into the result (effective distance, V_med, the three deviations, attenuation).
void apply_variability(const itm_path& path, double reference_db, itm_climate climate, const itm_fractions& fractions,
                       itm_result& result);
