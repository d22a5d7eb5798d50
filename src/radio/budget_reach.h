// SPDX-License-Identifier: GPL-3.0-or-later
// How far a link budget carries over the Longley-Rice model's area mode: the reach a
// coverage takes by default, before the DEM's own extent limits it.
#pragma once

#include "radio/radio_settings.h"

// The longest distance out to which the settings' budget keeps a margin of 0 dB or
// more over the area mode's loss (ITM 1.2.2 with the settings' ITM inputs: delta h,
// ground, polarisation, N0, climate, time and confidence) between antennas tx_ft and
// rx_ft above the ground, in miles: from 0.01 to most_reach_miles, found on steps of 1 %.
constexpr double most_reach_miles = 1000;
double budget_reach_miles(const terrain_settings& settings, double frequency_mhz, double tx_ft, double rx_ft);
