// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/graticule.h"

#include <cmath>

#include "core/numbers.h"
#include "core/state.h"
#include "platform/graphics.h"

namespace {

const int lines_per_direction = 100;

// How far a line lies past the last whole step, counted away from Greenwich or the
// equator. East of Greenwich and south of the equator the lines' positions are cut
// toward the screen centre as they are elsewhere, which puts them a fraction of a
// pixel east (or south) of the boundary: measured from it by the magnitude, they are
// found as lines west of Greenwich are.
double past_step(double degrees, double step) { return fmod(fabs(degrees), step); }

// Light blue on a boundary of a four-character square (every 2 degrees of longitude,
// every degree of latitude), blue elsewhere.
int vertical_line_colour(int32_t x) {
    double lon = state.map_ref_lon - (state.pan_x + x * static_cast<double>(state.zoom)) / state.map_scale;
    return past_step(lon, 2) < 0.01 ? 9 : 1;
}

int horizontal_line_colour(int32_t y) {
    double lat = state.map_ref_lat - (state.pan_y + y * static_cast<double>(state.zoom)) / state.map_scale;
    return past_step(lat, 1) < 0.01 ? 9 : 1;
}

void vertical_line(int32_t x) {
    move_to(x, state.screen_maxy);
    line_to(x, -state.screen_maxy);
}

void horizontal_line(int32_t y) {
    move_to(-state.screen_maxx, y);
    line_to(state.screen_maxx, y);
}

}  // namespace

void draw_graticule() {
    double lon = state.view_centre_lon, lat = state.view_centre_lat;
    double zoom = state.zoom, scale = state.map_scale;
    double off_lon = (60 * lon - 5 * trunc(60 * lon / 5)) / 60;
    double off_lat = (60 * lat - 2.5 * trunc(60 * lat / 2.5)) / 60;
    int32_t x0 = trunc32(scale * off_lon / zoom);
    int32_t y0 = trunc32(scale * off_lat / zoom);
    int32_t half_x = state.screen_maxx / 2, half_y = state.screen_maxy / 2;

    int saved = set_color(1);
    for (int i = 0; i < lines_per_direction; ++i) {
        int32_t x = trunc32(x0 + i * scale / zoom / 60 * 5);
        set_color(vertical_line_colour(x));
        if (x > half_x) break;
        vertical_line(x);
    }
    for (int i = 0; i < lines_per_direction; ++i) {
        int32_t x = trunc32(x0 - i * scale / zoom / 60 * 5);
        set_color(vertical_line_colour(x));
        if (x < -half_x) break;
        vertical_line(x);
    }
    set_color(saved);
    saved = set_color(1);
    for (int i = 0; i < lines_per_direction; ++i) {
        int32_t y = trunc32(y0 + i * scale / zoom / 60 * 2.5);
        set_color(horizontal_line_colour(y));
        if (y > half_y) break;
        horizontal_line(y);
    }
    for (int i = 0; i < lines_per_direction; ++i) {
        int32_t y = trunc32(y0 - i * scale * (2.5 / zoom / 60));
        set_color(horizontal_line_colour(y));
        if (y < -half_y) break;
        horizontal_line(y);
    }
    set_color(saved);
}
