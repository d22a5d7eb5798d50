// SPDX-License-Identifier: GPL-3.0-or-later
// How far a DEM reaches from a point: beyond it a coverage has no terrain to judge.
#pragma once

#include "radio/dem.h"

// The greatest distance in miles from at to a corner of any raster of the DEM: a
// disc of that radius holds every cell the DEM has.
double dem_extent_miles(const dem_set& dem, lat_lon at);
