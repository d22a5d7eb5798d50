// Distances on the Earth and the search for servers within each other's reach.
#pragma once

#include <functional>
#include <vector>

#include "geo/geo.h"

// Mean radius of the Earth in statute miles.
constexpr double earth_radius_miles = 3958.8;

// Great-circle distance in statute miles between two positions (west positive).
double great_circle_miles(lat_lon a, lat_lon b);

struct reach_point {
    lat_lon at;
    double radius_miles;
};

// Calls found(i, j, distance) once for every i < j whose distance is at most the sum
// of their radii, in the order of i, then j. The points are put in a grid of cells,
// so that only cells within reach of each other are compared, never all pairs.
void for_each_pair_in_reach(const std::vector<reach_point>& points,
                            const std::function<void(size_t, size_t, double)>& found);
