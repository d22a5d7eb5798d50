// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's tests: a place made from its name, position, population and size.
#pragma once

#include <string>

#include "places.h"

inline place make_place(const std::string& name, double lat, double lon_east, double population, int size = 0) {
    place p;
    p.name = name;
    p.lat = lat;
    p.lon = lon_east;
    p.population = population;
    p.size = size;
    return p;
}
