// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of packetplan-check.
#pragma once

#include <string>
#include <vector>

#include "coverage_options.h"
#include "terrain_options.h"

struct check_options {
    std::string list;    // empty: the list the program would load
    std::string config;  // empty: plan.ini when there is one
    std::string format;  // empty: text, or geojson for export
    std::string command;
    std::string location;  // channel
    int height_ft = 50;
    bool height_given = false;  // coverage: --height in place of the record's antenna
    std::string channels;  // another channel plan
    double spacing_khz = 10;
    bool spacing_given = false;  // --spacing stands on the command line
    std::string output;  // export
    std::string png;     // clashes, links
    std::string centre;  // --png: the picture's centre, a LOCATION; empty: the findings' middle
    double zoom = 0;     // --png: screen pixels per map pixel, 0.25 to 8; 0: as the findings need
    std::string map;     // --png: the map drawn; empty: the map of the configuration
    terrain_options terrain;
    coverage_options coverage;
    bool help = false, version = false;
};

// Parses the words after the program's name; false with a message naming the word at
// fault and what is expected.
bool parse_check_options(const std::vector<std::string>& words, check_options& options, std::string& error);
