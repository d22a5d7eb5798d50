// The findings drawn over the map, as a picture a coordinator can show.
#pragma once

#include <string>

#include "geo/geo.h"
#include "server_set.h"

// The map of the configuration at zoom 1 around home, the servers as the program
// draws them and home, on the screen; false with a message when the map or the
// font cannot be had.
bool draw_map_picture(const server_set& set, bool have_config, std::string& error);

// The same map centred on a position at a zoom of its own (a power of two, 0.125 to 4).
struct picture_frame {
    lat_lon centre;
    float zoom;
};
bool draw_map_picture(const server_set& set, bool have_config, const picture_frame& frame, std::string& error);

// Where a position stands on the screen of that picture.
view_point position_on_screen(lat_lon at);

// Draws the map of the configuration at zoom 1 around home, the servers as the
// program draws them, and a line in colour 12 between each clashing pair (clashes)
// or the two ends of each out-of-reach link; writes it to path as a PNG. False with a
// message when the map or the picture cannot be had.
bool draw_findings(const server_set& set, bool clashes, const std::string& path, bool have_config, std::string& error);
