// SPDX-License-Identifier: GPL-3.0-or-later
// The planner's answers over the terrain of a DEM: named links, clashes, the reach of
// a new server for channel, the profile of one path and the places for a relay.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "radio/dem.h"
#include "files/config.h"
#include "server_set.h"
#include "terrain_options.h"

struct terrain_run {
    const server_set* set;
    const dem_set* dem;  // null: no DEM, the horizon model
    const terrain_options* options;
    bool have_config;
    std::string format;  // text, csv or json
    FILE* out;
    FILE* err;
};

// One end of a profile or relay: a server of the list or a LOCATION.
struct terrain_site {
    std::string name;  // the alias, or the LOCATION as given
    lat_lon at;
    int height_ft = 50;   // the record's antenna; 50 ft for a LOCATION
    long channel_hz = 0;  // 0 for a LOCATION
};

// Finds an alias of the list (exactly as written, else in either letter case) or reads
// a LOCATION; false with a message when it is neither.
bool find_site(const terrain_run& run, const std::string& word, terrain_site& site, std::string& error);

// The frequency of a path: --freq, else the channel of its first end that has one,
// else 145.05 MHz.
double path_frequency_mhz(const terrain_options& options, long channel_a_hz, long channel_b_hz);

// The DEMs of a configuration's setting lines dem=PATH, in their order; a relative
// PATH is taken from the configuration's directory.
std::vector<std::string> config_dem_paths(const std::vector<config_setting>& settings, const std::string& config_path);

// links and clashes over the terrain, with their picture when png names one; the exit
// status.
int terrain_links(const terrain_run& run, const std::string& png);
int terrain_clashes(const terrain_run& run, const std::string& png);

// lint's warnings of the DEM: a record's elevation ({ELEV/HEIGHT}, when not 0) more
// than 100 ft from the DEM's ground at its position.
std::vector<finding> elevation_findings(const terrain_run& run);

// Whether a new server at a position hears each server of the list (margin >= 0 over
// the DEM), for channel's ranking; false with a message when the position lies
// outside every DEM.
bool terrain_reach(const terrain_run& run, lat_lon at, int height_ft, std::vector<char>& heard, std::string& error);

// profile A B and relay A B; the exit status.
int profile_answer(const terrain_run& run, const std::string& png);
int relay_answer(const terrain_run& run, int height_ft, const std::string& png);
