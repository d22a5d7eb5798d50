// SPDX-License-Identifier: GPL-3.0-or-later
// The losses of a radio path: free space, a single knife edge, and the diffraction of
// a whole profile by the Bullington method, with its steps for the coverage's sweep.
#pragma once

#include "radio/profile.h"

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
