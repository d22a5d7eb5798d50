// SPDX-License-Identifier: GPL-3.0-or-later
// The location field of a server record read into a position, and what keeps a field
// from giving the position it means. Free of the program state, so that the program,
// its position query and its companions read locations by one rule.
#pragma once

#include "geo/geo.h"

enum location_form {
    location_none,     // neither "[" nor "<": the server has no position
    location_grid,     // "[" and the six characters after it
    location_degrees,  // "<" latitude "/" longitude ">", degrees and minutes
};

struct location_reading {
    location_form form = location_none;
    bool placed = false;            // the field gives a position, and the program draws it there
    lat_lon at = {0, 0};            // degrees north, degrees west, in single precision
    const char* problem = nullptr;  // why the field does not give the position it means
};

// Reads a location field as the program does: the grid square after its first "[",
// else the degrees and minutes after its first "<", else nothing.
//
// A grid square is placed whenever six characters follow the "[", as the program has
// always drawn it; the problem names one that is not on the Earth.
//
// Degrees and minutes: "<" latitude "/" longitude ">", each a number of an optional
// sign (a minus for south, and for east), digits and an optional decimal fraction. The two integer
// digits before the point (the last two when there is none) are the minutes, below 60;
// the digits before them the degrees, at least two places of them in a latitude and
// three in a longitude, the sign counting as one (<4221.5/07105.5>, <5205.4/-0507.3>,
// <-3352.0/-15112.0>). A part of exactly two places (latitude) or three (longitude)
// and no point is whole degrees (<42/071>). The minutes take the sign of the degrees.
// Latitudes lie within 90 degrees, longitudes within 360 either way: 220.3 west is
// 139.7 east. Any other text between "<" and ">" gives no position and a problem.
location_reading read_location(const char* field);

// The degrees-and-minutes form of a field that holds "<", read as read_location reads
// it when the field holds no "[".
location_reading read_degrees_location(const char* field);
