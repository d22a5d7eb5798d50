// SPDX-License-Identifier: GPL-3.0-or-later
// How far a link budget carries over the Longley-Rice model's area mode: the reach a
// coverage takes by default, before the DEM's own extent limits it.
#pragma once

#include "radio/budget.h"

// The longest distance out to which the budget keeps a margin of 0 dB or more over
// the area mode's median loss (ITM 1.2.2, average terrain: delta h 90 m, random
// siting, the continental temperate climate, N0 301, vertical polarisation, 50 % of
// time, locations and situations) between antennas tx_ft and rx_ft above the ground, in
// miles: from 0.01 to most_reach_miles, found on steps of 1 %.
constexpr double most_reach_miles = 1000;
double budget_reach_miles(const radio_budget& budget, double frequency_mhz, double tx_ft, double rx_ft);
