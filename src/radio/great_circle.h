// SPDX-License-Identifier: GPL-3.0-or-later
// Positions along the great circle between two sites, and beside it: where a path's
// profile is sampled and where a relay's candidates stand.
#pragma once

#include <cstddef>
#include <vector>

#include "geo/geo.h"

// Positions along the great circle from a to b, at fractions t of the way (0 at a, 1
// at b), in the program's convention (west positive); longitudes within -180..180.
lat_lon great_circle_point(lat_lon a, lat_lon b, double t);

// The steps + 1 points that cut the great circle from a to b into equal steps (to
// within 0.1 m for steps of 3" or less).
std::vector<lat_lon> great_circle_points(lat_lon a, lat_lon b, size_t steps);

// The position across_m to the left (north of an eastward path) of the point at t of
// the way along the great circle from a to b, along the great circle square to it.
lat_lon beside_great_circle(lat_lon a, lat_lon b, double t, double across_m);

// Number of equal steps for a path of this length sampled no coarser than step_m;
// at least 2, so that a path always has a point between its ends.
size_t path_steps(double length_m, double step_m);
