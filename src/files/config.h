// The configuration file: the home location, the home antenna height and the map,
// and after its first line the setting lines, such as channels=FILE.
#pragma once

#include <cstdio>

// Reads config_path (made from sample.ini when missing) into the home fields,
// home_antenna_ft and map_path; ends the program when neither file can be read.
void read_config();

// The configuration's words from an open file into the home fields, home_antenna_ft
// and map_path, as read_config takes them, and its channels= line into
// channel_plan_path. A line after the first that begins with a lower-case key and "="
// is a setting line: it gives no word, and one the program does not know is ignored.
void read_config_words(FILE* file);
