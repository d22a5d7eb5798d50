// SPDX-License-Identifier: GPL-3.0-or-later
// The least path loss the settings' model can give a path of a length, whatever its
// ground: two ends whose budget cannot cover it cannot hear each other, and need no
// profile read.
#pragma once

#include "geo/geo.h"
#include "radio/radio_settings.h"

// A lower bound of the path loss of the settings' model over any ground. Bullington's
// is free space plus the diffraction of its knife edge, never below 0 dB: free space
// bounds it. The Irregular Terrain Model's has none the model guarantees: its reference
// attenuation is held at 0 dB or more only within the smooth Earth's horizons (eq. 4.1),
// and the fractions of time and situations asked for take their deviations off it,
// below 0 dB where they exceed it (eqs. 5.1 and 5.2), so that its loss may fall below
// free space: -infinity, no path dismissed.
double least_loss_db(const terrain_settings& settings, double frequency_mhz, double distance_m);

// Whether two ends may hear each other over some ground: the budget leaves a margin
// (>= 0) over the least loss between them. False only where no profile could.
bool may_hear(const terrain_settings& settings, lat_lon a, lat_lon b, double frequency_mhz);
