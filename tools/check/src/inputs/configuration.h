// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration as the planner reads it: the program's words (home, antenna, map,
// and the server list's and map list's names derived from the map), its channel plan
// and the DEMs of its dem= lines.
#pragma once

#include <string>
#include <vector>

#include "files/config.h"

// Reads path into the program state as the program takes its words, the DEMs of its
// dem= lines (a relative PATH taken from the configuration's directory) into dems, and
// every setting line into settings. A missing file leaves have_config false, and is a mistake only when required
// (named by --config); one that is there but cannot be read always is: false with a
// message.
bool read_configuration(const std::string& path, bool required, bool& have_config, std::vector<std::string>& dems,
                        std::vector<config_setting>& settings, std::string& error);
