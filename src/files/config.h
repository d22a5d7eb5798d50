// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration file: the home location, the home antenna height and the map,
// and after its first line the setting lines, such as channels=FILE.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads config_path (made from sample.ini when missing) into the home fields,
// home_antenna_ft, map_path, dem_paths and setting_lines; ends the program when
// neither file can be read.
void read_config();

// The configuration's words from an open file into the home fields, home_antenna_ft
// and map_path, as read_config takes them, and its channels= line into
// channel_plan_path. A line after the first that begins with a lower-case key and "="
// is a setting line: it gives no word, and one the program does not know is ignored;
// settings, when given, receives every setting line (its key and its value, the rest
// of its first word) in the file's order, for the programs that know other keys.
struct config_setting {
    std::string key, value;
};
void read_config_words(FILE* file, std::vector<config_setting>* settings = nullptr);

// The DEMs that the dem= lines of the configuration at config_path name, in their
// order: a relative PATH is taken from the configuration's directory, an absolute one
// or one of GDAL's virtual files (/vsizip/...) as written; a line without a PATH names
// none.
std::vector<std::string> config_dem_paths(const std::vector<config_setting>& settings, const std::string& config_path);
