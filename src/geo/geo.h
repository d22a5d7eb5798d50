// SPDX-License-Identifier: GPL-3.0-or-later
// Positions in their four forms: degrees (latitude north, longitude west positive),
// six-character grid squares, map pixels and view coordinates, and the distance
// measure of the maps. The grid and distance routines work on the geography work
// area of the program state.
#pragma once

#include <cstdint>

struct lat_lon {
    double lat, lon;  // degrees north, degrees west
};

// The centre of the subsquare of six grid characters (either letter case), in the
// single precision the program keeps positions in.
lat_lon grid_centre(const char* six);

// The six lower-case characters of the grid subsquare of a position (degrees north,
// degrees west), and their end.
struct grid_square_text {
    char text[7];
};
grid_square_text grid_square_of(double lat, double lon);

// Whether the six characters (either letter case) are a grid square on the Earth: two
// field letters A-R, two square digits, two subsquare letters A-X.
bool valid_grid_square(const char* six);

// An angle in degrees taken modulo 360 into (-180, 180]; one within it, and one that
// is not finite, is returned as it is, to the bit.
double within_half_turn(double degrees);

// The six characters of grid_input (either letter case) to work_lat and work_lon: the
// centre of the subsquare.
void grid_to_latlon();

// grid_square_of (work_lat, work_lon) to grid_square.
void latlon_to_grid();

// distance_miles from (lat, lon) to (work_lat, work_lon), at 66 miles per degree; the
// longitudes may differ by whole turns.
void distance_miles_to(float lat, float lon);

struct view_point {
    int32_t x, y;  // pixels from the view origin, x to the right, y downwards
};

// Where a position lies on the screen, with the current map, pan and zoom. The
// longitude's difference from map_ref_lon is taken modulo 360 into (-180, 180], so a
// map that spans the date line shows the positions on its far side.
view_point latlon_to_view(float lat, float lon);

// The position shown at view (vx, vy), its longitude map_ref_lon less the difference:
// the exact inverse of latlon_to_view within half a turn of map_ref_lon.
lat_lon view_to_latlon(double vx, double vy);

// Moves the pan so that what is shown at (vx, vy) comes to the view origin.
void recentre_view(int32_t vx, int32_t vy);
