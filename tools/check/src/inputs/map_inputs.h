// SPDX-License-Identifier: GPL-3.0-or-later
// The maps a run reads, each file opened once: the map list's entries, for a picture
// to choose its map from, and the map files whose places a coverage judges, kept open
// so that a picture draws one of them without opening it again.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "geo/geo.h"
#include "map/map_entry.h"

struct file_closer {
    void operator()(FILE* file) const {
        if (file) fclose(file);
    }
};

// A map file read for the run: the name the program gives it, and the file, open
// until the run ends.
struct map_file {
    std::string path;
    std::unique_ptr<FILE, file_closer> file;
};

// A place name of a map at its position.
struct map_place {
    std::string name;  // code page 437, as the map holds it
    lat_lon at;
};

struct map_inputs {
    bool list_read = false;  // the map list was looked for
    int list_error = 0;      // the system's error number of a map list there but unreadable
    std::vector<map_entry> entries;
    std::vector<map_file> maps;     // the configuration's map first, then the list's, each file once
    std::vector<map_place> places;  // of those maps, in their order
};

// Reads the configuration's map list (state.map_list_path) into its entries; a missing
// list has none.
void read_map_list_entries(map_inputs& maps);

// Reads the configuration's map and every map of the list (read first) for their
// places: each file once, however the list and the configuration name it, and each
// place once (the same name within half a mile on two maps is one place). A map that
// cannot be read gives none.
void read_map_places(map_inputs& maps);

// The text of the configuration's map (state.map_path) for a form that holds the whole
// map, as the web page does; false with a message naming the map when it cannot be read.
bool read_map_text(std::string& text, std::string& error);

// The file of a map read for the run under the name the program gives it, or the same
// file under another name; null when it was not read.
FILE* file_of_map(const map_inputs& maps, const char* path);

// The centre of the configuration's map as its header gives it (west positive), read
// from the run's open file when it has one; false when the map cannot be read.
bool read_map_centre(const map_inputs& maps, lat_lon& centre);
