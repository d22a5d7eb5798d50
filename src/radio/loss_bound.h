// SPDX-License-Identifier: GPL-3.0-or-later
// The least path loss the radio model can give a path of a length, whatever its
// ground: two ends whose budget cannot cover it cannot hear each other, and need no
// profile read.
#pragma once

#include "radio/terrain_path.h"

// A lower bound of the path loss of the model over any ground: free space, as the
// Bullington loss adds the diffraction of its knife edge (never below 0 dB) to it.
double least_loss_db(const terrain_settings& settings, double frequency_mhz, double distance_m);

// Whether two ends may hear each other over some ground: the budget leaves a margin
// (>= 0) over the least loss between them. False only where no profile could.
bool may_hear(const terrain_settings& settings, lat_lon a, lat_lon b, double frequency_mhz);
