// SPDX-License-Identifier: GPL-3.0-or-later
// The radio model's units: metres along a profile, feet of antennas and ground,
// statute miles of distances, the Earth's radius in metres and the wavelength of a
// frequency.
#pragma once

#include "geo/distance.h"

constexpr double metres_per_foot = 0.3048;
constexpr double metres_per_mile = 1609.344;

// The sphere of every distance (geo/distance.h), in metres.
constexpr double earth_radius_m = earth_radius_miles * metres_per_mile;

constexpr double speed_of_light = 299792458.0;

// Inline, as the coverage's sweep takes it for every sample of its rays.
inline double wavelength_m(double frequency_mhz) { return speed_of_light / (frequency_mhz * 1e6); }

inline double feet_of(double metres) { return metres / metres_per_foot; }
