// Choosing a more detailed or a larger map from the map list.
#pragma once

// After zooming in, the first smaller map below the current one in the list that
// holds the cursor; after zooming out, the nearest larger map above it that reaches
// the cursor. A chosen map becomes map_path (upper case) at zoom 1, centred on home.
// map_file is closed whenever the list could be read, so the next drawing reopens it.
void choose_map_from_list();
