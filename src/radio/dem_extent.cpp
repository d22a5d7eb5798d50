// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/dem_extent.h"

#include <algorithm>

#include "geo/distance.h"

double dem_extent_miles(const dem_set& dem, lat_lon at) {
    double farthest = 0;
    for (const dem_raster& r : dem.rasters) {
        double west = r.transform[0], east = west + r.width * r.transform[1];
        double top = r.transform[3], bottom = top + r.height * r.transform[5];
        // Along a parallel or a meridian the distance from a point grows toward the
        // ends of the edge (short of the antipode): a corner is the farthest point.
        for (double lat : {top, bottom})
            for (double lon : {west, east}) farthest = std::max(farthest, great_circle_miles(at, {lat, -lon}));
    }
    return farthest;
}
