// SPDX-License-Identifier: GPL-3.0-or-later
// The map's frame: centre, radius and scale, the pixel grid the program draws in
// (plate carree, one scale for both axes) and the box the map covers.
#pragma once

#include "lines.h"

// Miles in a degree of latitude, as the map maker has always rounded it (the Earth of
// geo/distance.h gives 69.0934), so that the maps it writes stay as they were. Boxes
// and radii are worked out in these miles.
const double miles_per_degree = 69.09;

struct map_frame {
    double centre_lat = 0;
    double centre_lon = 0;  // east positive
    int radius_miles = 0;
    int scale = 0;  // map pixels per degree
    // The map pixel of the centre: the view the program shows before it has placed
    // home, so a map opened with home off it is seen around its centre.
    double centre_x = 639;
    double centre_y = 479;
    pixel_box box{};  // the box around the circle of the radius, in map pixels
};

// Degrees of latitude and of longitude that the radius spans at the centre.
double radius_lat_degrees(double centre_lat, int radius_miles);
double radius_lon_degrees(double centre_lat, int radius_miles);

// The largest scale at which the circle of the radius fits a screen of the size.
int fit_scale(double centre_lat, int radius_miles, int width, int height);

map_frame make_frame(double centre_lat, double centre_lon, int radius_miles, int scale);

// Latitude of map pixel row 0 and longitude (west positive) of column 0.
double reference_lat(const map_frame& frame);
double reference_lon_west(const map_frame& frame);

// Longitude difference from the centre, brought into -180 to 180.
double lon_offset(const map_frame& frame, double lon);

pixel_point to_pixels(const map_frame& frame, const degree_point& p);

// The box in degrees (longitudes east, relative to the centre's side of the globe).
void degree_box(const map_frame& frame, double& west, double& south, double& east, double& north);

// Lines in degrees to the pieces inside the frame's box, in map pixels. A line is
// broken where it jumps across the far side of the globe.
std::vector<pixel_line> project_and_clip(const map_frame& frame, const std::vector<degree_line>& lines);
