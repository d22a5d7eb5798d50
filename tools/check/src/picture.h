// The findings drawn over the map, as a picture a coordinator can show.
#pragma once

#include <string>

#include "server_set.h"

// What the picture shows: its centre, zoom and map, each chosen by the findings when
// not given.
struct picture_view {
    bool have_centre = false;
    lat_lon centre = {0, 0};  // degrees north, degrees west
    double zoom = 0;          // screen pixels per map pixel; 0: the findings' extent decides
    std::string map;          // empty: the map of the configuration
};

// Draws the map, the servers as the program draws them, a line in colour 12 between
// each clashing pair (clashes) or the two ends of each out-of-reach link, a legend of
// the colours and the program's scale bar; writes it to path as a PNG. Without a
// centre and a zoom the picture holds the findings' ends (every placed server when
// there is no finding) with a margin. False with a message when the map or the
// picture cannot be had.
bool draw_findings(const server_set& set, bool clashes, const std::string& path, const picture_view& view,
                   bool have_config, std::string& error);
