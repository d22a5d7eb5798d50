// SPDX-License-Identifier: GPL-3.0-or-later
// The Irregular Terrain Model as the planner asks it: the radio and the fractions from
// the settings, over a path's profile or, without one, by its length (the area mode);
// and its answer as a link's figures.
#pragma once

#include "radio/link_figures.h"

itm_radio itm_radio_of(const itm_inputs& inputs, double frequency_mhz);

// A point-to-point path has no location variability of its own: the fractions are the
// confidence/reliability form, the time's fraction and the situations' with the
// locations' at 50 %, the three-fold quantile the algorithm prescribes (its section 5).
itm_fractions itm_fractions_of(const itm_inputs& inputs);

// The antenna the model is asked for: no lower than 0.5 m, the least height it was
// made for (NTIA Report 82-100, Table 1), as it takes no antenna on the ground.
double itm_antenna_m(double antenna_m);

// The model over the profile (its heights in equal steps, the antennas above its ends).
itm_result itm_of_profile(const path_profile& p, const itm_inputs& inputs, itm_scratch& scratch);

// The model's area mode for a path of that length, both ends sited at random, over
// terrain of the inputs' delta_h, at sea level.
itm_result itm_of_length(double distance_m, double antenna_a_m, double antenna_b_m, double frequency_mhz,
                         const itm_inputs& inputs);

// The answer's losses, margin and verdict, and the model's intermediate values, into the
// figures. A path of no length is free space at 1 m, as under Bullington.
void take_itm_answer(const itm_result& answer, double frequency_mhz, double distance_m, const terrain_settings& settings,
                     link_figures& figures);
