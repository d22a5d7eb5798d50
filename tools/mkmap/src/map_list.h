// SPDX-License-Identifier: GPL-3.0-or-later
// Adding a map's entry to a map list (name, centre and radius, largest maps first),
// the list the program searches when the user asks for a closer or a wider map.
#pragma once

#include <string>

struct map_list_entry {
    std::string name;  // file name of the map, in the directory of the maps
    double lat = 0;
    double lon_west = 0;
    int radius_miles = 0;
};

// The list's new content: an entry of the same name (in any letter case) is replaced
// in place; otherwise the new entry goes before the first entry of a smaller radius,
// or at the end. Comments and other lines stay as they are; the list's own line end
// (CR LF or LF) is kept, and a last line without one gets one.
std::string add_to_map_list(const std::string& content, const map_list_entry& entry);

// Adds the entry to the map list file (made when missing) through the program's
// whole-file replacement: a symbolic link to the list keeps pointing to it.
bool add_map_list_entry(const std::string& path, const map_list_entry& entry, std::string& error);

std::string map_list_line(const map_list_entry& entry);
