// SPDX-License-Identifier: GPL-3.0-or-later
// One entry line of the map list, as the program reads it to choose a map and as the
// map maker reads it to place a new entry: free of the program state.
#pragma once

#include <cstdint>

struct map_entry {
    char name[20];  // file name of the map, at most 19 characters
    float lat, lon;
    int16_t radius;  // miles
};

// Name, latitude, longitude and radius, the first three commas counting as blanks;
// the radius is a whole number, hexadecimal after 0x and octal after a leading 0,
// held at the ends of the 16-bit range. False for a comment (a line beginning with
// "*"), a line without ".map", a line whose four values cannot all be read and one
// whose name is longer than a name may be.
bool read_map_entry(const char* line, map_entry& entry);
