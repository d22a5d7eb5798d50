// SPDX-License-Identifier: GPL-3.0-or-later
// The places a command line names: a LOCATION (a grid square, LAT,LON, the server
// list's <DDMM.MM/DDDMM.MM> or home), and a
// site of a path, which is a server of the list or a LOCATION.
#pragma once

#include <string>

#include "geo/geo.h"
#include "inputs/server_set.h"

// A LOCATION of the command line: a grid square (its centre), LAT,LON or the server
// list's degrees and minutes (the position as given), or home (which needs the
// configuration). False with a message when it is none of them.
bool parse_location(const std::string& text, bool have_config, lat_lon& at, std::string& error);

// One end of a path: a server of the list or a LOCATION.
struct terrain_site {
    std::string name;  // the alias, or the LOCATION as given
    lat_lon at;
    int height_ft = 50;   // the record's antenna; 50 ft for a LOCATION
    long channel_hz = 0;  // 0 for a LOCATION
};

// Finds an alias of the list (exactly as written, else in either letter case) or reads
// a LOCATION; false with a message when it is neither, or the server has no position.
bool find_site(const server_set& set, bool have_config, const std::string& word, terrain_site& site,
               std::string& error);
