// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/map_picture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/map_labels.h"
#include "core/state.h"
#include "core/text.h"
#include "geo/geo.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "program/startup.h"
#include "program/status.h"
#include "servers/symbols.h"

const int finding_colour = 12;

namespace {

// The servers drawn from their records, as the program draws its own.
void draw_all_servers(const server_set& set) {
    for (const server& s : set.servers)
        if (s.placed) draw_server_symbol({s.at, s.field(0), s.alias(), s.field(2), s.marks, s.grey, s.height_ft});
}

view_point on_screen(const server& s) { return position_on_screen(s.at); }

void join(const server& a, const server& b) {
    view_point from = on_screen(a), to = on_screen(b);
    move_to(from.x, from.y);
    line_to(to.x, to.y);
}

// The rectangle of degrees that holds some positions; south above north while it
// holds none. Longitudes are counted from the first position's, the shorter way
// round, so that an extent across the date line is as narrow as it really is.
struct extent {
    double south = 90, north = -90, east = 1e9, west = -1e9;  // west positive
};

bool holds_none(const extent& e) { return e.south > e.north; }

void extend(extent& e, lat_lon at) {
    double lon = holds_none(e) ? at.lon : e.east + within_half_turn(at.lon - e.east);
    e.south = std::min(e.south, at.lat), e.north = std::max(e.north, at.lat);
    e.east = std::min(e.east, lon), e.west = std::max(e.west, lon);
}

// The positions shown, or every placed server when there is none.
extent extent_of(const server_set& set, const std::vector<lat_lon>& shown) {
    extent e;
    for (lat_lon at : shown) extend(e, at);
    if (holds_none(e))
        for (const server& s : set.servers)
            if (s.placed) extend(e, s.at);
    return e;
}

// The closest of the program's zooms at which the extent, with a margin of a tenth of
// the screen on every side, fits the screen.
float zoom_for(const extent& e) {
    double wide = (e.west - e.east) * state.map_scale, high = (e.north - e.south) * state.map_scale;
    double need = std::max(wide / (0.8 * (state.screen_maxx + 1)), high / (0.8 * (state.screen_maxy + 1)));
    float zoom = state.zoom_min;
    while (zoom < need && zoom < state.zoom_max) zoom *= 2;
    return zoom;
}

lat_lon middle_of(const extent& e) { return {(e.south + e.north) / 2, (e.east + e.west) / 2}; }

// The smallest map of the map list that holds the extent, when the list names one.
// False, with the reason, when the map list exists but cannot be read: the picture is
// then not drawn on another map behind the user's back.
bool choose_map_for(const extent& e, const map_inputs& maps, std::string& error) {
    if (maps.list_error) {
        error = std::string("cannot read the map list ") + state.map_list_path + ": " + strerror(maps.list_error);
        return false;
    }
    lat_lon middle = middle_of(e);
    double radius = 0;
    for (double lat : {e.south, e.north})
        for (double lon : {e.east, e.west}) {
            state.work_lat = static_cast<float>(lat);
            state.work_lon = static_cast<float>(lon);
            distance_miles_to(static_cast<float>(middle.lat), static_cast<float>(middle.lon));
            radius = std::max(radius, state.distance_miles);
        }
    char name[20];
    if (smallest_map_holding(maps.entries, static_cast<float>(middle.lat), static_cast<float>(middle.lon), 1.1 * radius,
                             name))
        use_listed_map(name);
    return true;
}

// Puts the position at the screen centre, as recentring on it would.
void centre_on(lat_lon at) {
    view_point centre = latlon_to_view(static_cast<float>(at.lat), static_cast<float>(at.lon));
    recentre_view(centre.x, centre.y);
    state.centre_on_home = 0;
}

// What each colour of the picture means, on the top rows, each in its colour: the
// lines' and the servers' on the left, home's and (over the relief) the ground's grey
// and black on the right. Returns the rows it takes.
int draw_legend(const std::vector<line_meaning>& meanings, bool relief) {
    std::vector<line_meaning> left = meanings, right = {{12, "home and its coverage"}};
    left.insert(left.end(), {{14, "server"}, {7, "not yet on the air (*)"}});
    if (relief) right.insert(right.end(), {{7, "grey: the ground, shaded"}, {7, "black: no terrain in the DEM"}});
    auto column = [](const std::vector<line_meaning>& entries, int col, size_t width) {
        for (size_t i = 0; i < entries.size(); ++i) {
            set_text_position(static_cast<int>(1 + i), col);
            int previous = set_text_color(entries[i].colour);
            out_text(entries[i].text.substr(0, width).c_str());
            set_text_color(previous);
        }
    };
    column(left, 1, 50);
    column(right, 52, 28);
    return static_cast<int>(std::max(left.size(), right.size()));
}

// The program's bottom rows, the map's name and the scale bar; its other rows are the
// viewer's and are left blank.
void draw_scale_bar() {
    show_status();
    for (int row : {0, 1, static_cast<int>(state.text_rows) - 1})
        for (int col = 0; col < state.text_cols; ++col) paint_cell(row, col, 0, 0);
}

// Without a map: the map's projection for the extent alone, one scale both ways,
// centred on it at the whole zoom.
void frame_without_map(const extent& e) {
    measure_screen();
    lat_lon middle = middle_of(e);
    state.map_ref_lat = static_cast<float>(middle.lat);
    state.map_ref_lon = static_cast<float>(middle.lon);
    state.pan_x = state.pan_y = 0;
    state.zoom = 1;
    set_view_origin(state.screen_maxx / 2, state.screen_maxy / 2);
    double need = std::max((e.west - e.east) / (0.8 * (state.screen_maxx + 1)),
                           (e.north - e.south) / (0.8 * (state.screen_maxy + 1)));
    state.map_scale = static_cast<int16_t>(std::clamp(need > 0 ? 1 / need : 32767.0, 1.0, 32767.0));
}

// The labels of the drawing kept in the picture's while it lasts.
struct labels_taken {
    explicit labels_taken(picture_labels& labels) {
        state.take_map_label = [&labels](const map_label& label) { add_map_label(labels, label); };
    }
    ~labels_taken() { state.take_map_label = nullptr; }
};

// The map to draw: the open file of one the run has read, else opened here; null with
// a message when it cannot be read.
FILE* map_to_draw(const picture_view& view, const map_inputs& maps, bool& owned, std::string& error) {
    owned = false;
    if (FILE* read = file_of_map(maps, state.map_path)) return read;
    FILE* map = open_data_file(state.map_path, "r");
    if (!map)
        error = std::string("cannot read the map ") + state.map_path + (view.map.empty() ? " of the configuration: " : ": ") +
                strerror(errno);
    owned = map != nullptr;
    return map;
}

}  // namespace

bool draw_map_picture(const server_set& set, const std::vector<lat_lon>& shown, const picture_view& view,
                      bool have_config, const map_inputs& maps, layered_picture& out, std::string& error) {
    extent e = extent_of(set, shown);
    out.have_map = have_config;
    if (!have_config && view.map_optional && !holds_none(e)) {
        if (!set_graphics_mode()) {
            error = "cannot draw the picture: the program's font cannot be read";
            return false;
        }
        frame_without_map(e);
        clear_screen(0);
        out.labels = labels_for(state.text_rows, state.text_cols);
        {
            labels_taken taken(out.labels);
            draw_all_servers(set);
        }
        return relief_under_screen(out.dem, out.picture, error);
    }
    if (!have_config) {
        error = "--png needs a configuration (plan.ini or --config FILE) to find the map and home";
        return false;
    }
    if (view.map.size() >= sizeof state.map_path) {
        error = "the --map name " + view.map + " is longer than " + std::to_string(sizeof state.map_path - 1) + " characters";
        return false;
    }
    if (!view.map.empty()) copy_text(state.map_path, view.map.c_str());
    if (view.map.empty() && !view.have_centre && !view.zoom && !holds_none(e) && !choose_map_for(e, maps, error))
        return false;
    bool owned = false;
    FILE* map = map_to_draw(view, maps, owned, error);
    if (!map) return false;
    if (!set_graphics_mode()) {
        if (owned) fclose(map);
        error = "cannot draw the picture: the program's font cannot be read";
        return false;
    }
    state.map_file = map;
    measure_screen();
    place_start_view();
    state.zoom = view.zoom ? static_cast<float>(1 / view.zoom) : 1.0f;
    state.centre_on_home = 1;
    state.off_map_acknowledged = 1;  // a home off the map is simply not drawn
    load_map_header();  // for the zoom and the centre
    if (!view.zoom && !holds_none(e)) state.zoom = zoom_for(e);
    if (view.have_centre)
        centre_on(view.centre);
    else if (!holds_none(e))
        centre_on(middle_of(e));
    clear_screen(0);
    out.labels = labels_for(state.text_rows, state.text_cols);
    {
        labels_taken taken(out.labels);
        load_and_draw_map();
        draw_all_servers(set);
    }
    if (!view.home_circle) state.off_map_acknowledged = 1;  // the marker alone
    draw_home_and_circles();
    if (owned) fclose(state.map_file);
    state.map_file = nullptr;
    return relief_under_screen(out.dem, out.picture, error);
}

void begin_overlay(layered_picture& out) {
    draw_screen_over(out.picture);
    clear_screen(0);
}

bool finish_picture(layered_picture& out, const std::string& path, std::string& error,
                    const std::function<void()>& over_labels) {
    // what the overlay drew is kept clear of labels, cell by cell
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col) {
            bool drawn = screen.cell_char[row][col] != 0;
            for (int y = row * cell_height; y < (row + 1) * cell_height && !drawn; ++y)
                for (int x = col * cell_width; x < (col + 1) * cell_width && !drawn; ++x) drawn = screen.pixels[y][x] != 0;
            if (drawn) reserve_cells(out.labels, row, col, row, col);
        }
    write_labels(place_labels(out.labels));
    draw_screen_over(out.picture);
    if (over_labels) {
        clear_screen(0);
        over_labels();
        draw_screen_over(out.picture);
    }
    return write_true_picture(out.picture, path, error);
}

view_point position_on_screen(lat_lon at) {
    state.work_lat = static_cast<float>(at.lat);
    state.work_lon = static_cast<float>(at.lon);
    return work_position_on_screen();
}

bool draw_pairs_picture(const server_set& set, const std::vector<picture_line>& lines,
                        const std::vector<line_meaning>& meanings, const picture_view& view, bool have_config,
                        const map_inputs& maps, const dem_set* dem, const std::string& path, std::string& error) {
    std::vector<lat_lon> ends;
    for (const picture_line& l : lines) ends.push_back(set.servers[l.a].at), ends.push_back(set.servers[l.b].at);
    layered_picture out;
    out.dem = dem;
    if (!draw_map_picture(set, ends, view, have_config, maps, out, error)) return false;
    begin_overlay(out);
    draw_scale_bar();
    int rows = draw_legend(meanings, out.picture.relief);
    // the legend's rows and the scale bar's kept whole, so that no name reads as theirs
    reserve_cells(out.labels, 0, 0, rows - 1, state.text_cols - 1);
    reserve_cells(out.labels, state.text_rows - 2, 0, state.text_rows - 2, state.text_cols - 1);
    // the lines over the labels, which do not keep clear of them
    return finish_picture(out, path, error, [&] {
        int previous = set_color(finding_colour);
        for (const picture_line& l : lines) {
            set_color(l.colour);
            join(set.servers[l.a], set.servers[l.b]);
        }
        set_color(previous);
    });
}

std::vector<picture_line> finding_lines(const std::vector<std::pair<size_t, size_t>>& pairs) {
    std::vector<picture_line> lines;
    for (const auto& [a, b] : pairs) lines.push_back({a, b, finding_colour});
    return lines;
}
