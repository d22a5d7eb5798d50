// SPDX-License-Identifier: GPL-3.0-or-later
// Distances on the Earth as a sphere, and whether two antennas reach each other: pure
// routines, for the program and the planner alike.
#pragma once

#include "geo/geo.h"

// Mean radius of the Earth in statute miles.
constexpr double earth_radius_miles = 3958.8;

// Great-circle distance in statute miles between two positions (west positive); the
// longitudes may differ by whole turns.
double great_circle_miles(lat_lon a, lat_lon b);

// Two antennas reach each other when the distance between them is at most the sum of
// their radio horizons.
bool within_reach(double distance_miles, double radius_a_miles, double radius_b_miles);
