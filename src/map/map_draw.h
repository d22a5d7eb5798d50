// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and drawing the map file at every redraw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geo/geo.h"

// Opens (or rewinds) map_file, reads its header, applies a pending zoom step, places
// home, recentres on it when asked, and draws the polylines and the place names. Ends
// the program when the user chooses to quit at a missing map or an off-map home.
void load_and_draw_map();

// The steps of load_and_draw_map before the drawing: the map opened (or rewound), its
// header read, a pending zoom step applied, home placed and the view recentred on it
// when asked. False when the header cannot be read whole.
bool load_map_header();

// Home's position to work_lat and work_lon: the centre of its grid subsquare, also
// when the configuration gives it in degrees.
void home_to_work_position();

// The base place-name threshold of a map radius: the largest power of two not above
// it (0 for a radius of 0).
int16_t base_place_threshold(int16_t radius_miles);

// A place line of a map, name,lat,lon,size (west positive), read as the drawing reads
// it: the name ends at the first comma, which the line loses; false when the three
// numbers are not all there.
bool read_place_line(char* line, const char*& name, double (&values)[3]);

// Calls place(name, {lat, lon, size}) for each place line of a map file's text, in
// order, as the drawing finds them after the polylines.
void for_each_map_place(const std::string& text, const std::function<void(const char*, const double (&)[3])>& place);

// Header lines 1 to 6 of a map file.
struct map_header {
    float ref_lat = 0, ref_lon = 0;  // of map pixel (0, 0), west positive
    int16_t scale = 0;               // map pixels per degree
    float centre_lat = 0, centre_lon = 0;
    int16_t radius_miles = 0;
};

// The header of a map file's text, as the drawing reads it; false when the text ends
// before line 8.
bool read_map_header(const std::string& text, map_header& header);

// Calls polyline(colour, points) for each polyline of a map file's text, in order, with
// its palette colour and its points in degrees (north, west positive) where the map's
// header places their pixels, as far as the drawing reads them (4000 point lines). A
// point of the blank form stands in the view's pan, not at a place: the polyline is
// broken there. A part of fewer than two points is passed over.
void for_each_map_polyline(const std::string& text,
                           const std::function<void(int, const std::vector<lat_lon>&)>& polyline);
