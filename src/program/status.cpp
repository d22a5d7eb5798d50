// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/status.h"

#include <cmath>
#include <cstring>

#include "core/state.h"
#include "core/text.h"
#include "files/channel_plan.h"
#include "geo/distance.h"
#include "geo/geo.h"
#include "platform/graphics.h"

namespace {

// The label of each display mode, by the first word its mode contains, with the
// blanks that follow it on the top row.
struct mode_label {
    const char* word;
    const char* label;
    int trailing_blanks;
};

const mode_label mode_labels[] = {
    {"everything", "(ALL)", 22},          {"YCCC", "(YCCCs)", 22},      {"switch LANs", "(switch LANs)", 19},
    {"node LANs", "(node LANs)", 22},     {"BBS LANs", "(BBS LANs)", 22}, {"switch", "(switches)", 19},
    {"node", "(nodes)", 22},              {"BBS", "(BBSes)", 22},       {"lighthouse", "(lighthouses)", 22},
};

// The mode words that keep a display mode from lapsing at a refresh.
const char* const lasting_words[] = {"hold", "YCCC", "switch", "node", "lighthouse", "BBS"};

const int cursor_text_shown = 62;  // the zoom text starts in the column after these

// The scale bar spans 27 text columns, 216 pixels, from the middle of its first "|" to
// the middle of its last; its label is that span's length east to west along the
// parallel of the screen centre, the projection having one scale for both axes.
const double scale_bar_pixels = 216;
const double pi = 3.14159265358979323846;

double scale_bar_miles() {
    double degrees = scale_bar_pixels * static_cast<double>(state.zoom) / state.map_scale;
    // A cursor panned past a pole puts the centre on a latitude beyond 90 degrees,
    // whose parallel is that of its mirror image: a distance is never negative.
    return fabs(earth_radius_miles * degrees * pi / 180 * cos(state.view_centre_lat * pi / 180));
}

// Whole degrees and decimal minutes, the degree sign of code page 437 between them.
void format_degrees(char (&text)[40], const char* format, double degrees) {
    double whole = floor(degrees);
    format_text(text, format, whole, (degrees - whole) * 60);
}

void format_cursor_text(char (&text)[160], const char* lon_text, const char* lat_text) {
    char label[80];
    for (const mode_label& m : mode_labels) {
        if (contains(state.filter_mode, m.word)) {
            format_text(label, "%s%*s", m.label, m.trailing_blanks, "");
            format_text(text, "Cursor position:%s %s %s %s", lon_text, lat_text, state.cursor_grid, label);
            return;
        }
    }
    const char* channel = channel_at(state.freq_alternate, state.freq_index);
    format_text(label, "%s Mhz%*s", channel, 26, "");
    format_text(text, "Cursor position:%s %s %s %s", lon_text, lat_text, state.cursor_grid, label);
}

void format_zoom_text(char (&text)[20]) {
    if (state.zoom > 1)
        format_text(text, " [zoom-out = %1.0f]", static_cast<double>(state.zoom));
    else if (state.zoom == 1)
        format_text(text, " [zoom = %1.0f]", static_cast<double>(state.zoom));
    else
        format_text(text, " [zoom-in = %1.0f]", 1 / static_cast<double>(state.zoom));
}

void age_display_mode() {
    for (const char* word : lasting_words)
        if (contains(state.filter_mode, word)) return;
    state.filter_mode[0] = '\0';
}

void locate_cursor() {
    const cursor_box_t& box = state.cursor_box;
    lat_lon cursor = view_to_latlon(box.left + 2, box.top + 2);
    state.cursor_lon = static_cast<float>(cursor.lon);
    state.cursor_lat = static_cast<float>(cursor.lat);
    if (state.cursor_lon > 360) state.cursor_lon -= 360;
    if (state.cursor_lon < 0) state.cursor_lon += 360;
    lat_lon centre = view_to_latlon(0, 0);
    state.view_centre_lon = static_cast<float>(centre.lon);
    state.view_centre_lat = static_cast<float>(centre.lat);
    state.work_lon = state.cursor_lon;
    state.work_lat = state.cursor_lat;
    copy_text(state.cursor_grid, grid_square_of(state.work_lat, state.work_lon).text);
}

void draw_cursor() {
    int previous = set_color(12);
    const cursor_box_t& box = state.cursor_box;
    draw_ellipse(ellipse_outline, box.left, box.top, box.right, box.bottom);
    set_color(previous);
}

void write_top_row() {
    char lon_text[40], lat_text[40], cursor_text[160], zoom_text[20];
    // The cursor keeps its longitude west from 0 to 360: past 180 it is shown as the
    // east longitude it is. A southern latitude is shown as its magnitude.
    double lon = state.cursor_lon, lat = state.cursor_lat;
    bool east = lon > 180 && lon <= 360, south = lat < 0;
    format_degrees(lon_text, east ? "%3.0f\370%2.2f\"E " : "%3.0f\370%2.2f\"W ", east ? 360 - lon : lon);
    format_degrees(lat_text, south ? "%2.0f\370%2.2f\"S " : "%2.0f\370%2.2f\"N ", south ? -lat : lat);
    format_cursor_text(cursor_text, lon_text, lat_text);
    format_zoom_text(zoom_text);
    age_display_mode();

    char row[cursor_text_shown + sizeof zoom_text];
    format_text(row, "%.*s%s", cursor_text_shown, cursor_text, zoom_text);
    set_text_position(1, 1);
    out_row_text(row);
}

void write_bottom_rows() {
    set_text_position(state.text_rows - 1, 1);
    if (state.range_circles_on) {
        int previous = set_text_color(12);
        out_row_text("Range circles at 10 mile intervals.");
        set_text_color(previous);
    } else {
        char note[sizeof state.map_path + 8];
        format_text(note, "Map is %s", state.map_path);
        out_row_text(note);
    }

    char scale_bar[60];
    format_text(scale_bar, "|<------%4.0f miles-------->|", scale_bar_miles());
    set_text_position(state.text_rows - 1, state.text_cols / 2);
    out_text(scale_bar);

    set_text_position(state.text_rows, 1);
    out_text("(Arrows\372U/D\372HOME\372ESC\372RET\372+/-\372b\372d\372c\372f\372g\372h\372i\372l\372L\372n\372p\372r\372s\372y\372?): ");
}

}  // namespace

void show_status() {
    locate_cursor();
    draw_cursor();
    write_top_row();
    write_bottom_rows();
}
