// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/loss_bound.h"

#include <cmath>

#include "geo/distance.h"
#include "radio/loss.h"
#include "radio/units.h"

namespace {

// Taken off the bound against the rounding of a profile's length, which may end a
// last bit off the distance measured here.
const double rounding_db = 1e-6;

}  // namespace

double least_loss_db(const terrain_settings& settings, double frequency_mhz, double distance_m) {
    if (settings.model != model_bullington) return -INFINITY;
    return free_space_loss_db(frequency_mhz, distance_m) - rounding_db;
}

bool may_hear(const terrain_settings& settings, lat_lon a, lat_lon b, double frequency_mhz) {
    double distance_m = great_circle_miles(a, b) * metres_per_mile;
    return margin_db(settings.budget, least_loss_db(settings, frequency_mhz, distance_m)) >= 0;
}
