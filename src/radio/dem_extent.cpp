// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/dem_extent.h"

#include <algorithm>

#include "geo/distance.h"

double dem_extent_miles(const dem_set& dem, lat_lon at) {
    double farthest = 0;
    for (const dem_raster& r : dem.rasters)
        // Along a parallel or a meridian the distance from a point grows toward the
        // ends of the edge (short of the antipode): a corner is the farthest point.
        for (double lat : {r.north, r.south})
            for (double east : {r.west, r.east}) farthest = std::max(farthest, great_circle_miles(at, {lat, -east}));
    return farthest;
}
