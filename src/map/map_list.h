// Choosing a more detailed or a larger map from the map list.
#pragma once

#include <functional>

// After zooming in, the first smaller map below the current one in the list that
// holds the cursor; after zooming out, the nearest larger map above it that reaches
// the cursor. A chosen map becomes map_path (upper case) at zoom 1, centred on home.
// map_file is closed whenever the list could be read, so the next drawing reopens it.
void choose_map_from_list();

// Calls map(path) for each map of the map list, its path as a choice would open it.
void for_each_listed_map(const std::function<void(const char* path)>& map);
