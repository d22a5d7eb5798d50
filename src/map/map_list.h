// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a more detailed or a larger map from the map list.
#pragma once

#include <string>
#include <vector>

#include "map/map_entry.h"

// After zooming in, the first smaller map below the current one in the list that
// holds the cursor; after zooming out, the nearest larger map above it that reaches
// the cursor. A chosen map becomes map_path (upper case) at zoom 1, centred on home.
// map_file is closed whenever the list could be read, so the next drawing reopens it.
void choose_map_from_list();

// The entries of the map list, in its order, read in one opening; false (errno that
// of the failed open) when the list cannot be read.
bool read_map_list(std::vector<map_entry>& entries);

// The smallest map of the entries whose circle holds the circle of radius_miles
// around (lat, lon), by the list's distance measure (the first of equal radii): its
// name in name, or false when no map holds it.
bool smallest_map_holding(const std::vector<map_entry>& entries, float lat, float lon, double radius_miles,
                          char (&name)[20]);

// A map of the list becomes map_path, in the current map's directory, as a choice
// from the list makes it (zoom 1, centred on home), but named as the list writes it
// and in the directory as map_path writes it, not in upper case: the planner's
// pictures name the map as the user wrote it.
void use_listed_map(const char* name);

// The path of each map of the entries, as a choice would open it.
std::vector<std::string> listed_map_paths(const std::vector<map_entry>& entries);
