// SPDX-License-Identifier: GPL-3.0-or-later
#include "servers/symbols.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/map_labels.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/text.h"
#include "geo/distance.h"
#include "geo/location.h"
#include "files/server_record.h"
#include "map/map_draw.h"
#include "platform/graphics.h"

namespace {

const int ordinary_colour = 14;
const int grey_colour = 7;
const int home_colour = 12;
const int32_t far_limit = 100000000;

// The planner's Earth, so that a circle and the planner's reach are the same miles.
const double pi = 3.14159265358979323846;
const double miles_per_degree = earth_radius_miles * pi / 180;  // along a meridian, 69.09

// A circle's radii are held here, so that its box around a centre held within
// far_limit stays within 32 bits: near a pole a parallel is short and the circle wide.
const int32_t radius_limit = 1000000000;

struct circle_radii {
    int32_t x, y;  // screen pixels east-west and north-south
};

// The ellipse that a circle of this many miles on the ground, centred on this latitude,
// makes on the screen. The map has one scale in degrees on both axes, and a degree of
// longitude there spans cos(latitude) times the miles of a degree of latitude.
circle_radii ground_circle(double miles, double centre_lat) {
    double lat_degrees = miles / miles_per_degree;
    // A latitude panned past a pole has the parallel of its mirror image.
    double lon_degrees = lat_degrees / fabs(cos(centre_lat * pi / 180));
    double pixels_per_degree = state.map_scale / static_cast<double>(state.zoom);
    auto hold = [](int32_t v) { return v > radius_limit ? radius_limit : v < -radius_limit ? -radius_limit : v; };
    return {hold(trunc32(lon_degrees * pixels_per_degree)), hold(trunc32(lat_degrees * pixels_per_degree))};
}

void draw_circle(int32_t x, int32_t y, circle_radii r, int colour) {
    int previous = set_color(colour);
    draw_ellipse(ellipse_outline, x - r.x, y - r.y, x + r.x, y + r.y);
    set_color(previous);
}

void line(int x0, int y0, int x1, int y1) {
    move_to(x0, y0);
    line_to(x1, y1);
}

// Draws the symbol of the server's kind at (x, y) and cuts the label as the kind asks.
void draw_symbol(int32_t x, int32_t y, unsigned marks, std::string_view name, char (&label)[37]) {
    if (marks & kind_node) {
        *strstr(label, "node") = '\0';
        draw_ellipse(ellipse_fill, x - 4, y - 4, x + 4, y + 4);
    } else if (marks & kind_lighthouse) {
        *strstr(label, "LH") = '\0';
        move_to(x, y - 4);
        line_to(x + 2, y + 4);
        line_to(x - 2, y + 4);
        line_to(x, y - 4);
        line(x - 4, y - 6, x + 4, y - 2);
        line(x + 4, y - 6, x - 4, y - 2);
    } else if (marks & kind_yccc) {
        line(x, y, x + 3, y - 4);
        line(x - 1, y, x + 4, y - 4);
        line(x, y, x - 3, y - 4);
        line(x + 1, y, x - 4, y - 4);
        line(x, y, x, y + 4);
        if (contains(state.filter_mode, "YCCC")) {
            copy_text(label, name.empty() ? name : name.substr(1));
            if (char* close = strchr(label, ')')) *close = '\0';
        }
    } else {
        move_to(x - 4, y - 4);
        line_to(x + 4, y - 4);
        line_to(x + 4, y + 4);
        line_to(x - 4, y + 4);
        line_to(x - 4, y - 4);
    }
}

// Where a position lies on the screen, held within far_limit of the centre.
view_point held_on_screen(float lat, float lon) {
    view_point p = latlon_to_view(lat, lon);
    auto hold = [](int32_t v) { return v > far_limit ? far_limit : v < -far_limit ? -far_limit : v; };
    return {hold(p.x), hold(p.y)};
}

bool holds(std::string_view text, const char* part) { return text.find(part) != std::string_view::npos; }

// The label as it is written: signed in the DELTA modes, cut at a "~".
void finish_label(std::string_view channel, char (&label)[37]) {
    bool delta = contains(state.filter_mode, "DELTA");
    char signed_label[sizeof label];
    if (delta && holds(channel, state.delta_low_text)) {
        format_text(signed_label, "-%s", label);
        copy_text(label, signed_label);
    }
    if (delta && holds(channel, state.delta_high_text)) {
        format_text(signed_label, "+%s", label);
        copy_text(label, signed_label);
    }
    if (char* tilde = strchr(label, '~')) *tilde = '\0';
}

void write_label(int32_t x, int32_t y, std::string_view channel, int colour, char (&label)[37]) {
    if (!(std::abs(x) < state.screen_maxx / 2 && std::abs(y) < state.screen_maxy / 2)) return;
    int row = trunc32(static_cast<double>(y) * state.text_rows / (state.screen_maxy + 1)) + state.text_rows / 2;
    int col = trunc32(static_cast<double>(x) * state.text_cols / (state.screen_maxx + 1)) + state.text_cols / 2;
    if (state.take_map_label) {
        finish_label(channel, label);
        state.take_map_label({label, colour, row, col + 2, x, y, true, 0});
        return;
    }
    set_text_position(row, col + 2);
    if (!(col < state.text_cols + 4 - static_cast<int>(strlen(label)) && row < state.text_rows - 1)) return;
    int previous = set_text_color(colour);
    finish_label(channel, label);
    out_text(label);
    set_text_color(previous);
}

}  // namespace

bool decode_grid_location(const char* word) {
    location_reading reading = read_location(word);
    if (reading.form != location_grid || !reading.placed) return false;
    memcpy(state.grid_input, strchr(word, '[') + 1, 6);
    state.grid_input[6] = '\0';
    state.work_lat = static_cast<float>(reading.at.lat);
    state.work_lon = static_cast<float>(reading.at.lon);
    return true;
}

bool decode_location(const char* field) {
    if (contains(field, "[")) return decode_grid_location(field);
    location_reading reading = read_location(field);
    if (!reading.placed) return false;
    state.work_lat = static_cast<float>(reading.at.lat);
    state.work_lon = static_cast<float>(reading.at.lon);
    return true;
}

view_point work_position_on_screen() { return held_on_screen(state.work_lat, state.work_lon); }

void draw_server_symbol(const server_symbol& server) {
    view_point at = held_on_screen(static_cast<float>(server.at.lat), static_cast<float>(server.at.lon));

    char label[37];
    copy_text(label, server.kind);
    bool grey = server.grey || (state.delta_low_text[0] && holds(server.channel, state.delta_low_text)) ||
                (state.delta_high_text[0] && holds(server.channel, state.delta_high_text));
    int colour = grey ? grey_colour : ordinary_colour;

    move_to(at.x, at.y);
    int previous = set_color(colour);
    draw_symbol(at.x, at.y, server.marks, server.name, label);
    set_color(previous);

    write_label(at.x, at.y, server.channel, colour, label);
    if (!state.range_circles_on && state.coverage_circles_on && !(server.marks & kind_lighthouse))
        draw_circle(at.x, at.y, ground_circle(radio_horizon(server.antenna_ft), server.at.lat), ordinary_colour);
}

void draw_server(int32_t index, const char* server_line) {
    const char* location = state.server_table[index + 3];
    if (!decode_location(location)) return;
    const char* kind = state.server_table[index + 1];
    draw_server_symbol({{state.work_lat, state.work_lon},
                        state.server_table[index],
                        kind,
                        state.server_table[index + 2],
                        kind_marks(kind),
                        contains(location, "*"),
                        antenna_height(server_line)});
}

void draw_home_and_circles() {
    int previous = set_color(home_colour);
    draw_ellipse(ellipse_outline, state.home_x - 5, state.home_y - 5, state.home_x + 5, state.home_y + 5);
    draw_ellipse(ellipse_outline, state.home_x - 4, state.home_y - 4, state.home_x + 4, state.home_y + 4);
    set_color(previous);

    cursor_box_t& box = state.cursor_box;
    if (state.centre_on_home) {
        box = {static_cast<int16_t>(state.home_x - 2), static_cast<int16_t>(state.home_y - 2),
               static_cast<int16_t>(state.home_x + 2), static_cast<int16_t>(state.home_y + 2)};
        state.centre_on_home = 0;
    }
    int half_x = state.screen_maxx / 2, half_y = state.screen_maxy / 2;
    if (!(box.left >= -half_x && box.right <= half_x && box.top >= -half_y && box.bottom <= half_y))
        box = {-2, -2, 2, 2};

    if (!state.off_map_acknowledged) {
        home_to_work_position();
        double home_lat = state.work_lat;
        if (state.range_circles_on) {
            for (int miles = 10; miles < 200; miles += 10)
                draw_circle(state.home_x, state.home_y, ground_circle(miles, home_lat), home_colour);
            double cursor_lat = view_to_latlon(box.left + 2, box.top + 2).lat;
            for (int miles = 10; miles < 200; miles += 10)
                draw_circle(box.left + 2, box.top + 2, ground_circle(miles, cursor_lat), ordinary_colour);
        } else {
            draw_circle(state.home_x, state.home_y, ground_circle(radio_horizon(state.home_antenna_ft), home_lat),
                        home_colour);
        }
    }

    if (contains(state.filter_mode, "DELTA")) {
        set_text_position(2, 0);
        int previous_text = set_text_color(grey_colour);
        char notice[80];
        format_text(notice, "Servers shown + and - %gKhz from this frequency.\n", state.plan_spacing_hz / 1000.0);
        out_text(notice);
        set_text_color(previous_text);
    }
}
