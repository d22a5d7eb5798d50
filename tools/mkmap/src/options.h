// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of packetplan-mkmap.
#pragma once

#include <string>
#include <vector>

#include "layers.h"

struct mkmap_options {
    double centre_lat = 0;
    double centre_lon = 0;  // east positive inside the tool
    int radius_miles = 0;
    int scale = 0;  // 0: fit the screen
    int fit_width = 640;
    int fit_height = 480;
    std::string output;
    std::vector<layer_request> layers;  // in the order of layer_styles
    std::vector<std::string> place_files;
    std::vector<std::string> own_regions;
    int points = 4000;
    double min_feature = 3;
    std::string heading = "Map made by packetplan-mkmap";
    std::string map_list;
    bool help = false;
    bool version = false;
};

// Parses the words after the program's name. On a mistake, returns false with a
// message that names the word at fault.
bool parse_options(const std::vector<std::string>& words, mkmap_options& options, std::string& error);

extern const char* const usage_text;
