// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_list.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <strings.h>

#include "core/numbers.h"
#include "core/state.h"
#include "core/text.h"
#include "geo/geo.h"
#include "platform/files.h"

namespace {

const int line_size = 80;  // 79 characters of a list line and the terminator

template <size_t N>
void to_upper(char (&text)[N]) {
    for (size_t i = 0; i < N && text[i]; ++i) text[i] = static_cast<char>(toupper(static_cast<unsigned char>(text[i])));
}

// Whether the entry names the current map; map_path is upper-cased for the comparison
// and stays so.
bool is_current_map(const map_entry& entry) {
    to_upper(state.map_path);
    char name[sizeof entry.name];
    copy_text(name, entry.name);
    to_upper(name);
    return contains(state.map_path, name);
}

// Where "maps" first stands in a path, in any letter case; nullptr when nowhere.
const char* find_maps(const char* path) {
    for (const char* p = path; *p; ++p)
        if (strncasecmp(p, "maps", 4) == 0) return p;
    return nullptr;
}

// Where a chosen map is looked for: in the current map's MAPS directory, or without
// one in the current map's own directory; false when the path would not fit. The
// viewer's map_path is in upper case by then; the planner's keeps the case it has.
bool listed_map_path(const char* chosen, char (&new_path)[sizeof state.map_path]) {
    const char* path = state.map_path;
    const char* maps = find_maps(path);
    size_t keep = 0;
    if (maps) {
        keep = static_cast<size_t>(maps - path) + 4;
        if (path[keep]) ++keep;
    } else {
        for (size_t i = 0; path[i]; ++i)
            if (path[i] == '/' || path[i] == '\\') keep = i + 1;
    }
    if (keep + strlen(chosen) >= sizeof state.map_path) return false;
    format_text(new_path, "%.*s%s", static_cast<int>(keep), path, chosen);
    return true;
}

// The chosen map takes the place of the current one.
void make_current(const char* chosen) {
    char new_path[sizeof state.map_path];
    if (!listed_map_path(chosen, new_path)) return;  // the new path would not fit: no choice
    copy_text(state.previous_map_path, state.map_path);
    copy_text(state.map_path, new_path);
    state.centre_on_home = 1;
    state.zoom = 1;
    state.off_map_acknowledged = 1;
}

}  // namespace

void choose_map_from_list() {
    if (state.zoom == 1) return;
    int16_t best = 10000;
    FILE* list = open_data_file(state.map_list_path, "r");
    if (!list) return;
    char chosen[20] = "";
    state.work_lat = state.cursor_lat;
    state.work_lon = state.cursor_lon;

    char line[line_size];
    map_entry entry;
    while (read_text_line(list, line, line_size)) {
        if (!read_map_entry(line, entry)) continue;
        bool current = is_current_map(entry);
        if (state.zoom > 1) {
            if (current) break;
            distance_miles_to(entry.lat, entry.lon);
            if (state.distance_miles <= entry.radius && state.distance_miles < best) {
                copy_text(chosen, entry.name);
                to_upper(chosen);
                best = trunc16(state.distance_miles);
            }
        } else {
            distance_miles_to(entry.lat, entry.lon);
            if (best == 10000 && !current) continue;  // entries above the current map's own
            best = 0;
            if (entry.radius > state.map_radius_miles) continue;
            if (state.distance_miles >= entry.radius) continue;
            if (!current) {
                copy_text(chosen, entry.name);
                to_upper(chosen);
                break;
            }
        }
    }
    fclose(list);
    if (state.map_file) fclose(state.map_file);
    state.map_file = nullptr;
    if (chosen[0]) make_current(chosen);
}

bool read_map_list(std::vector<map_entry>& entries) {
    entries.clear();
    FILE* list = open_data_file(state.map_list_path, "r");
    if (!list) return false;
    char line[line_size];
    map_entry entry;
    while (read_text_line(list, line, line_size))
        if (read_map_entry(line, entry)) entries.push_back(entry);
    fclose(list);
    return true;
}

bool smallest_map_holding(const std::vector<map_entry>& entries, float lat, float lon, double radius_miles,
                          char (&name)[20]) {
    state.work_lat = lat;
    state.work_lon = lon;
    int best = INT16_MAX + 1;
    for (const map_entry& entry : entries) {
        distance_miles_to(entry.lat, entry.lon);
        if (state.distance_miles + radius_miles <= entry.radius && entry.radius < best) {
            best = entry.radius;
            copy_text(name, entry.name);
        }
    }
    return best <= INT16_MAX;
}

void use_listed_map(const char* name) { make_current(name); }

std::vector<std::string> listed_map_paths(const std::vector<map_entry>& entries) {
    std::vector<std::string> paths;
    for (map_entry entry : entries) {
        to_upper(entry.name);
        char path[sizeof state.map_path];
        if (listed_map_path(entry.name, path)) paths.push_back(path);
    }
    return paths;
}
