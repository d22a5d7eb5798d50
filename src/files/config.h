// The configuration file: the home location, the home antenna height and the map.
#pragma once

// Reads config_path (made from sample.ini when missing) into the home fields,
// home_antenna_ft and map_path; ends the program when neither file can be read.
void read_config();
