// The configuration file: the home location, the home antenna height and the map.
#pragma once

#include <cstdio>

// Reads config_path (made from sample.ini when missing) into the home fields,
// home_antenna_ft and map_path; ends the program when neither file can be read.
void read_config();

// The configuration's words from an open file into the home fields, home_antenna_ft
// and map_path, as read_config takes them.
void read_config_words(FILE* file);
