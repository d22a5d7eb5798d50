// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the Irregular Terrain Model's inputs: errors where no loss can be
// computed, warnings where the inputs leave the ranges the model was designed for.
#pragma once

#include <span>

#include "radio/itm.h"

itm_error check_radio(const itm_radio& radio, unsigned& warnings);
itm_error check_fractions(const itm_fractions& fractions, unsigned& warnings);
// The antennas' heights, the distance and Ns of a path.
itm_error check_path(double distance_m, const double antenna_m[2], double ns, unsigned& warnings);
itm_error check_refractivity(double ns);
itm_error check_profile(std::span<const double> heights, double step_m, const double antenna_m[2]);
