// SPDX-License-Identifier: GPL-3.0-or-later
// What a run of the planner reads, each file once, into one record that the command's
// answer is given: the configuration (into the program state, as the program reads
// it), the channel plan, the server list, the DEMs and the maps.
#pragma once

#include <string>
#include <vector>

#include "files/config.h"
#include "inputs/channel_plan.h"
#include "inputs/map_inputs.h"
#include "inputs/server_set.h"
#include "radio/dem.h"

struct check_inputs {
    bool have_config = false;
    std::string config_path;             // plan.ini, or the file of --config
    std::vector<std::string> dem_paths;  // --dem's, else those of the configuration's dem= lines
    std::vector<config_setting> settings;  // the configuration's setting lines, in its order
    channel_plan plan;                   // the plan in use
    server_set set;
    bool have_dem = false;               // dem holds the DEMs; otherwise the horizon model
    dem_set dem;
    map_inputs maps;
};

enum input_need { need_none, need_optional, need_required };

// What a command needs read, and how: a server list that is optional is none when it
// is missing and --list names none.
struct input_needs {
    input_need configuration, plan, servers, dem;
    bool map_list;    // the map list, for a picture to choose its map
    bool map_places;  // the places of the maps, which the answer judges
};

// What the command line gives the reading: the files it names and the DEMs.
struct input_options {
    std::string command;  // for the messages
    std::string list, config, channels;
    double spacing_khz = 10;
    bool spacing_given = false;
    std::vector<std::string> dems;
};

// Reads what needs asks for, in its order, into inputs; false with a message naming
// the file and what is wrong when an input cannot be read (or a DEM is required and
// none is given).
bool read_check_inputs(const input_options& options, const input_needs& needs, check_inputs& inputs,
                       std::string& error);
