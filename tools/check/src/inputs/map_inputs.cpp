// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs/map_inputs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/state.h"
#include "geo/distance.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "platform/files.h"

namespace {

// Whether two data file names stand for one file: the same device and inode.
bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    // Both names must lead to a file that is there. Where either stat fails the answer is false,
    // and find_map has only the equal names to go by.
    return stat(resolve_data_name(a.c_str()).c_str(), &sa) == 0 && stat(resolve_data_name(b.c_str()).c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

const map_file* find_map(const map_inputs& maps, const std::string& path) {
    // The names are compared first, so the system is asked about the files only when they differ.
    for (const map_file& map : maps.maps)
        if (map.path == path || same_file(map.path, path)) return &map;
    return nullptr;
}

void add_places(map_inputs& maps, const std::string& path) {
    if (find_map(maps, path)) return;
    FILE* file = open_data_file(path.c_str(), "r");
    if (!file) return;
    // The record owns the file from here and closes it on every path. As it is added before the
    // text is read, a map that opens but cannot be read is still found by find_map and is not
    // opened a second time.
    maps.maps.push_back({path, std::unique_ptr<FILE, file_closer>(file)});
    std::string text;
    if (!read_open_file(file, text)) return;
    for_each_map_place(text, [&](const char* name, const double (&values)[3]) {
        lat_lon at{values[0], values[1]};
        // This return leaves only the lambda: the place is skipped and the walk over the map goes
        // on.
        for (const map_place& p : maps.places)
            if (p.name == name && great_circle_miles(p.at, at) < 0.5) return;  // the same place on two maps
        maps.places.push_back({name, at});
    });
}

}  // namespace

void read_map_list_entries(map_inputs& maps) {
    if (maps.list_read) return;
    // Set before the reading, so that a list that is missing or unreadable is not tried again.
    maps.list_read = true;
    if (!read_map_list(maps.entries) && errno != ENOENT) maps.list_error = errno;
}

void read_map_places(map_inputs& maps) {
    read_map_list_entries(maps);
    // The configuration's map comes first, so a place that a listed map repeats keeps the position
    // given here.
    add_places(maps, state.map_path);
    for (const std::string& path : listed_map_paths(maps.entries)) add_places(maps, path);
}

FILE* file_of_map(const map_inputs& maps, const char* path) {
    const map_file* map = find_map(maps, path);
    return map ? map->file.get() : nullptr;
}

bool read_map_text(std::string& text, std::string& error) {
    int reason = 0;
    if (read_whole_file(state.map_path, text, &reason)) return true;
    error = std::string("cannot read the map ") + state.map_path + " of the configuration: " + strerror(reason);
    return false;
}

bool read_map_centre(const map_inputs& maps, lat_lon& centre) {
    std::string text;
    if (FILE* open = file_of_map(maps, state.map_path)) {
        // An earlier read may have left the position anywhere, so the header is sought from the
        // start. The second rewind, done even when the read failed, hands the file on at its start
        // to whoever draws the map next.
        rewind(open);
        bool read = read_open_file(open, text);
        rewind(open);
        if (!read) return false;
    } else if (!read_whole_file(state.map_path, text, nullptr)) {
        return false;
    }
    map_header header;
    if (!read_map_header(text, header)) return false;
    centre = {header.centre_lat, header.centre_lon};
    return true;
}
