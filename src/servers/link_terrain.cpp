// SPDX-License-Identifier: GPL-3.0-or-later
#include "servers/link_terrain.h"

#include <cmath>
#include <cstdio>

#include "core/number_text.h"
#include "core/state.h"
#include "core/text.h"
#include "files/server_record.h"
#include "geo/coordinate_text.h"
#include "map/map_draw.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "radio/dem.h"
#include "radio/for_each_path.h"
#include "radio/model_settings.h"

namespace {

const int note_row = 2;     // the row of the DELTA notice, below the top row
const int note_colour = 7;  // the DELTA notice's

// The DEM of the run, held for the whole run and never destroyed: when the program
// ends, GDAL's own statics may be gone before the program's would be; and the model's
// settings of plan.ini that every path is judged by.
struct program_dem {
    std::vector<std::string> paths;  // the dem= lines it was opened from
    dem_set dem;
    unsigned opening = 0;  // counts the openings, so that verdicts know their DEM
    terrain_settings settings;
};
program_dem* terrain = nullptr;

// The verdicts of the last plot judged: its link lines and the DEM's opening.
struct kept_verdicts {
    std::string link_lines;
    unsigned opening = 0;
    std::vector<link_verdict> verdicts;
};
kept_verdicts kept;

// The model's settings of plan.ini's setting lines (model=, ground=, n0=, ...), read by
// the planner's own routine, its defaults where the lines say nothing; false with the
// mistake, which names the line.
bool read_settings(terrain_settings& settings, std::string& error) {
    std::vector<model_setting_line> lines;
    for (const auto& [key, value] : state.setting_lines) lines.push_back({key, value});
    model_words words;
    return model_settings_of_lines(lines, state.config_path, settings, words, error);
}

// Present what the screen shows now, so that a note stands there while the program
// works.
void show_now() { wait_clock(0); }

// Home as plan.ini gives it: its latitude and longitude when it gives them, else the
// centre of its grid square, where the map places it.
lat_lon home_position() {
    if (!state.home_is_grid) return {leading_decimal(state.home_location_text), leading_decimal(state.home_longitude_text)};
    home_to_work_position();
    return {state.work_lat, state.work_lon};
}

// The cursor's longitude, kept west from 0 to 360, as a longitude within 180 degrees
// either way.
double within_180(double lon) { return lon > 180 ? lon - 360 : lon; }

}  // namespace

bool terrain_dem_ready(std::string& why) {
    if (state.dem_paths.empty()) {
        why = "plan.ini names no DEM: add a line dem=PATH (a raster or folder), then restart.";
        return false;
    }
    if (terrain && terrain->paths == state.dem_paths) return true;
    terrain_settings settings;
    std::string error;
    if (!read_settings(settings, error)) {
        why = error;
        return false;
    }
    write_terrain_note("Opening the DEM ...");
    show_now();
    dem_set dem;
    if (!open_dem(state.dem_paths, dem, error)) {
        why = "No DEM: " + error;
        return false;
    }
    if (!terrain) terrain = new program_dem;
    terrain->paths = state.dem_paths;
    terrain->dem = std::move(dem);
    terrain->settings = settings;
    ++terrain->opening;
    return true;
}

const std::vector<link_verdict>& plot_link_verdicts(const std::string& link_lines,
                                                    const std::vector<plot_link_pair>& pairs) {
    if (kept.opening == terrain->opening && kept.link_lines == link_lines && kept.verdicts.size() == pairs.size())
        return kept.verdicts;
    char note[80];
    format_text(note, "Judging %d link%s over the terrain ...", static_cast<int>(pairs.size()),
                pairs.size() == 1 ? "" : "s");
    write_terrain_note(note);
    show_now();
    kept.verdicts.assign(pairs.size(), link_no_terrain);
    const terrain_settings& settings = terrain->settings;
    for_each_path(terrain->dem, pairs.size(), [&](size_t i, dem_cursor& cursor) {
        const plot_link_pair& p = pairs[i];
        kept.verdicts[i] = judge_link(cursor, path_end_at(p.a.at, p.a.antenna_ft), path_end_at(p.b.at, p.b.antenna_ft),
                                      path_frequency_mhz(settings, p.a.channel_hz, p.b.channel_hz), settings,
                                      detail_clearance)
                               .figures.verdict;
    });
    kept.link_lines = link_lines;
    kept.opening = terrain->opening;
    return kept.verdicts;
}

int verdict_colour(link_verdict verdict) {
    static const int colours[] = {10, 14, 12, 7};  // light green, yellow, light red, grey
    return colours[verdict];
}

void write_plot_verdicts_note(const int (&counts)[4]) {
    if (counts[0] + counts[1] + counts[2] + counts[3] == 0) {
        write_terrain_note("Links over terrain: none drawn here.");
        return;
    }
    // The note, then each count over it in its verdict's colour.
    static const char* const counted[] = {"work", "weak", "fail", "no terrain"};
    std::string note = "Links over terrain: ";
    size_t at[4] = {0, 0, 0, 0};  // where each count stands in the note; 0 for none shown
    for (int v = 0; v < 4; ++v) {
        if (v == link_no_terrain && counts[v] == 0) continue;
        if (v) note += ", ";
        at[v] = note.size();
        note += std::to_string(counts[v]) + " " + counted[v];
    }
    write_terrain_note(note + ".");
    int previous = set_text_color(note_colour);
    for (int v = 0; v < 4; ++v) {
        if (!at[v]) continue;
        set_text_position(note_row, 1 + static_cast<int>(at[v]));
        set_text_color(verdict_colour(static_cast<link_verdict>(v)));
        out_text((std::to_string(counts[v]) + " " + counted[v]).c_str());
    }
    // The legend, on the row below at its right end: each verdict's colour and name.
    static const char* const names[] = {"works", "weak", "fails", "no terrain"};
    std::string legend;
    for (const char* name : names) legend += std::string(legend.empty() ? "" : " ") + "\333 " + name;
    int col = state.text_cols - static_cast<int>(legend.size()) + 1;
    for (int v = 0; v < 4; ++v) {
        set_text_position(note_row + 1, col);
        set_text_color(verdict_colour(static_cast<link_verdict>(v)));
        std::string part = std::string("\333 ") + names[v];
        out_text(part.c_str());
        col += static_cast<int>(part.size()) + 1;
    }
    set_text_color(previous);
}

bool judge_home_to_cursor(home_path& path, std::string& why) {
    // The cursor named as the planner's LOCATION, to the places that name keeps, and
    // judged there: the same text given to packetplan-check profile finds the same
    // path.
    double lat = state.cursor_lat, lon = within_180(state.cursor_lon);
    char name[40];
    format_text(name, "%.4f%c,%.4f%c", std::fabs(lat), lat < 0 ? 'S' : 'N', std::fabs(lon), lon < 0 ? 'E' : 'W');
    lat_lon cursor;
    if (!parse_lat_lon(name, cursor.lat, cursor.lon) || std::fabs(cursor.lat) > 90) {
        why = "The cursor is not on the Earth.";
        return false;
    }
    lat_lon home = home_position();
    dem_cursor reader(terrain->dem);
    double ground;
    if (!dem_ground(reader, home, ground)) {
        why = "The DEM does not cover home.";
        return false;
    }
    if (!dem_ground(reader, cursor, ground)) {
        why = std::string("The DEM does not cover the cursor, ") + name + ".";
        return false;
    }
    path.cursor_name = name;
    const terrain_settings& settings = terrain->settings;
    path.link = judge_link(reader, path_end_at(home, state.home_antenna_ft), path_end_at(cursor, default_antenna_ft),
                           path_frequency_mhz(settings, 0, 0), settings, detail_clear_heights, &path.profile);
    if (path.link.figures.verdict != link_no_terrain) return true;
    char text[120];
    if (path.link.uncovered)
        format_text(text, "The path from home to the cursor leaves the DEM %.2f miles from home.",
                    path.link.uncovered_miles);
    else
        format_text(text, "The path from home to the cursor has too many voids in the DEM.");
    why = text;
    return false;
}

void write_terrain_note(const std::string& text) {
    int previous = set_text_color(note_colour);
    set_text_position(note_row, 1);
    out_row_text(text.substr(0, state.text_cols).c_str());
    set_text_color(previous);
}

void show_terrain_note() {
    if (!state.terrain_note[0]) return;
    write_terrain_note(state.terrain_note);
    state.terrain_note[0] = '\0';
}
