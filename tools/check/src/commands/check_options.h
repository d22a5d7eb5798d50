// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of packetplan-check: the record its words fill, and every option
// declared once, bound to a field of the record.
#pragma once

#include <string>
#include <vector>

#include "platform/command_line.h"
#include "radio/model_settings.h"
#include "radio/terrain_path.h"

struct check_options {
    std::string command;
    std::vector<std::string> operands;  // the command's words: LOCATION, A B or SITE
    std::vector<std::string> given;     // the options that stood on the line
    std::string list;      // empty: the list the program would load
    std::string config;    // empty: plan.ini when there is one
    std::string format;    // empty: the command's first form
    std::string channels;  // another channel plan
    double spacing_khz = 10;
    bool spacing_given = false;
    int height_ft = 50;
    bool height_given = false;  // coverage: --height in place of the records' antennas
    std::string output;  // export
    std::string png;
    std::string centre;  // --png: the picture's centre, a LOCATION; empty: the findings' middle
    std::string zoom;    // --png: screen pixels per map pixel, 0.25 to 8; empty: as the findings need
    std::string map;     // --png: the map drawn; empty: the map of the configuration
    std::vector<std::string> dems;
    terrain_settings settings;               // --k, --freq, the budget and the model's inputs
    model_words model;                       // the words of the model's options and setting lines
    int height_a_ft = -1, height_b_ft = -1;  // profile's --height-a, --height-b; -1: the record's
    int count = 5;                           // relay's --count
    double channel_mhz = 0;                  // coverage --channel
    bool channel_given = false;
    double radius_miles = 0;  // coverage --radius; 0: the budget's reach over the model, within the DEM
    int rx_height_ft = 30;    // coverage --rx-height
    std::string kml, kmz, geotiff;
    std::string geotiff_crs;  // coverage --geotiff-crs: EPSG:4326 (the cells' own grid) or EPSG:3857
    std::string coverage;     // export --format html --coverage: a coverage GeoTIFF laid over the page
};

// Every option of the planner, in the order of --help, bound to the fields of options.
std::vector<option_declaration> check_option_declarations(check_options& options);
