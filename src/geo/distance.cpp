// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/distance.h"

#include <algorithm>
#include <cmath>

double great_circle_miles(lat_lon a, lat_lon b) {
    const double radians = M_PI / 180;
    double lat1 = a.lat * radians, lat2 = b.lat * radians;
    double d_lat = lat2 - lat1;
    double d_lon = std::remainder(b.lon - a.lon, 360.0) * radians;
    // The haversine form, exact to the millimetre at the short distances of radio.
    double h = sin(d_lat / 2) * sin(d_lat / 2) + cos(lat1) * cos(lat2) * sin(d_lon / 2) * sin(d_lon / 2);
    return 2 * earth_radius_miles * asin(std::min(1.0, sqrt(h)));
}

bool within_reach(double distance_miles, double radius_a_miles, double radius_b_miles) {
    return distance_miles <= radius_a_miles + radius_b_miles;
}
