// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_draw.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/map_labels.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/text.h"
#include "geo/geo.h"
#include "platform/console.h"
#include "platform/end.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/shell.h"

namespace {

const int line_size = 80;      // 79 characters of a map line and the terminator
const int point_limit = 4000;  // point lines drawn at most, which bounds a redraw

using map_line = char[line_size];

// The map file as this drawing read it, in one read; the memory is kept from one
// drawing to the next.
std::string map_text;
text_in_memory map_lines = {nullptr, nullptr};

// The next line of a map's text without its line end; false at the end of the file.
bool next_line_in(text_in_memory& text, map_line& line) {
    int n;
    if (!read_text_line(text, line, line_size, &n)) return false;
    if (n > 0 && line[n - 1] == '\n') line[n - 1] = '\0';
    return true;
}

bool next_line(map_line& line) { return next_line_in(map_lines, line); }

bool is_end_marker(const char* line) { return strncmp(line, " 0,", 3) == 0 || strncmp(line, "0,-", 3) == 0; }

bool is_separator(const char* line) { return strcmp(line, "0,0") == 0; }

// Opens map_path unless map_file is open, and reads the whole file from its start; a
// missing map is offered the choice of quitting or falling back to previous_map_path.
void open_map() {
    for (;;) {
        run_shell("cls");
        if (state.map_file) break;
        state.map_file = open_data_file(state.map_path, "r");
        if (state.map_file) break;
        console_print("Cannot find file %s.", state.map_path);
        console_print("\nShall we quit?\n");
        int answer = read_key_echo();
        if (answer == 'y' || answer == 'Y') end_program(1);
        copy_text(state.map_path, state.previous_map_path);
    }
    if (!read_open_file(state.map_file, map_text)) map_text.clear();
    map_lines = {map_text.data(), map_text.data() + map_text.size()};
}

// The fields of header lines 1 to 6.
struct header_fields {
    float& ref_lat;
    float& ref_lon;
    int16_t& scale;
    float& centre_lat;
    float& centre_lon;
    int16_t& radius;
};

// Header lines 1 to 8, each line taken by next; each field is set as its line is read,
// so that a short file leaves the fields it did not reach as they were.
template <class line_reader>
bool read_header_lines(line_reader&& next, header_fields fields) {
    map_line line;
    if (!next(line)) return false;
    fields.ref_lat = static_cast<float>(leading_decimal(line));
    if (!next(line)) return false;
    fields.ref_lon = static_cast<float>(leading_decimal(line));
    if (!next(line)) return false;
    fields.scale = leading_int16(line);
    if (!next(line)) return false;
    fields.centre_lat = static_cast<float>(leading_decimal(line));
    if (!next(line)) return false;
    fields.centre_lon = static_cast<float>(leading_decimal(line));
    if (!next(line)) return false;
    fields.radius = leading_int16(line);
    return next(line) && next(line);  // line 7 and line 8 are not used
}

bool read_header() {
    return read_header_lines(next_line, {state.map_ref_lat, state.map_ref_lon, state.map_scale, state.map_center_lat,
                                         state.map_center_lon, state.map_radius_miles});
}

void apply_zoom_step() {
    if (state.zoom_in_request && state.zoom > state.zoom_min)
        state.zoom /= 2;
    else if (state.zoom_out_request && state.zoom < state.zoom_max)
        state.zoom *= 2;
    state.zoom_in_request = state.zoom_out_request = 0;
    state.place_size_threshold = trunc16(base_place_threshold(state.map_radius_miles) * static_cast<double>(state.zoom));
}

}  // namespace

void home_to_work_position() {
    const char* square = state.home_location_text;
    grid_square_text degrees_square;
    if (!state.home_is_grid) {
        degrees_square = grid_square_of(static_cast<float>(leading_decimal(state.home_location_text)),
                                        static_cast<float>(leading_decimal(state.home_longitude_text)));
        square = degrees_square.text;
    }
    for (int i = 0; i < 6; ++i)
        state.grid_input[i] = square[i] ? static_cast<char>(toupper(static_cast<unsigned char>(square[i]))) : ' ';
    state.grid_input[6] = '\0';
    grid_to_latlon();
}

namespace {

void place_home() {
    home_to_work_position();
    distance_miles_to(state.map_center_lat, state.map_center_lon);
    if (state.distance_miles > state.map_radius_miles) {
        state.home_x = state.home_y = 0;
        clear_screen(0);
        if (!state.off_map_acknowledged) {
            console_print("Your location does not fall on the map. Shall we continue? y/n: ");
            int answer = read_key_echo();
            if (answer != 'y' && answer != 'Y') end_program(1);
            state.off_map_acknowledged = 1;
        }
    } else {
        view_point home = latlon_to_view(state.work_lat, state.work_lon);
        state.home_x = trunc16(home.x);
        state.home_y = trunc16(home.y);
        state.off_map_acknowledged = 0;
    }
    if (state.centre_on_home) {
        recentre_view(state.home_x, state.home_y);
        state.home_x = state.home_y = 0;
    }
}

// Map pixels to view pixels along one axis: (v - pan) / zoom. The zoom is a power of
// two (0.125 to 4), and dividing by one is multiplying by its inverse, exactly and
// faster; any other zoom is divided by.
struct zoom_divisor {
    double zoom, inverse;
    bool power_of_two;
    explicit zoom_divisor(float z) : zoom(z), inverse(1.0 / z) {
        int exponent;
        power_of_two = frexp(zoom, &exponent) == 0.5;
    }
    double divide(double v) const { return power_of_two ? v * inverse : v / zoom; }
};

struct pen_state {
    bool down = false;
    int points = 0;
    zoom_divisor zoom{state.zoom};  // the zoom of this drawing
};

// The two forms of a point line: x, a comma and y in map pixels, or x, a blank and y
// offset by half the pan; a line with neither holds no coordinates.
enum class point_form { comma, blank, none };

point_form read_point_line(const char* line, int32_t& x, int32_t& y) {
    // The x number holds no comma, so a comma right behind it is the line's first.
    const char* x_end;
    x = leading_integer(line, 10, &x_end);
    const char* comma = *x_end == ',' ? x_end : nullptr;
    const char* blank = nullptr;
    for (const char* p = line; *p && !comma; ++p) {
        if (*p == ',') comma = p;
        if (*p == ' ' && !blank) blank = p;
    }
    if (!comma && !blank) return point_form::none;
    y = leading_integer(comma ? comma + 1 : blank + 1);
    return comma ? point_form::comma : point_form::blank;
}

// A point line in the comma form (map pixels) or the blank form (offset by half the
// pan): joined to the previous point when it lies strictly inside the screen.
void draw_point(const char* line, pen_state& pen) {
    int32_t x, y;
    point_form form = read_point_line(line, x, y);
    if (form == point_form::none) return;  // no coordinates on the line: nothing to draw
    double pan_x = state.pan_x, pan_y = state.pan_y;
    if (form == point_form::blank) {
        pan_x = trunc32(state.pan_x / 2.0);
        pan_y = trunc32(state.pan_y / 2.0);
    }
    int32_t vx = trunc32(pen.zoom.divide(x - pan_x));
    int32_t vy = trunc32(pen.zoom.divide(y - pan_y));
    int32_t half_x = state.screen_maxx / 2, half_y = state.screen_maxy / 2;
    if (pen.down && -half_x < vx && vx < half_x && -half_y < vy && vy < half_y) {
        line_to(vx, vy);
    } else {
        move_to(vx, vy);
        pen.down = true;
    }
    ++pen.points;
}

enum class section_end { places, drawing_ends };

// Passes over the rest of the polyline section after the point limit, so that the
// place names still follow.
section_end pass_over_section() {
    map_line line;
    while (next_line(line))
        if (is_end_marker(line)) return section_end::places;
    return section_end::drawing_ends;
}

// In the LAN modes only the first polyline and those of colours 11 and 6 are drawn.
bool polyline_shown(const char* colour_line) {
    return !contains(state.filter_mode, "LAN") || contains(colour_line, "11 ,") || contains(colour_line, "6 ,");
}

enum class polyline_start { started, section_ends, drawing_ends };

// After a separator: the colour line of the next polyline (passing over those not
// shown, up to a separator or the end marker) and its first point.
polyline_start start_polyline(pen_state& pen) {
    map_line line;
    for (;;) {
        if (!next_line(line)) return polyline_start::drawing_ends;
        if (polyline_shown(line)) break;
        do {
            if (!next_line(line)) return polyline_start::drawing_ends;
            if (is_end_marker(line)) return polyline_start::section_ends;
        } while (!is_separator(line));
    }
    set_color(leading_integer(line));
    if (!next_line(line)) return polyline_start::drawing_ends;
    pen.down = false;
    draw_point(line, pen);
    return polyline_start::started;
}

section_end draw_polylines() {
    map_line line;
    if (!next_line(line) || !next_line(line)) return section_end::drawing_ends;  // lines 9 and 10
    set_color(leading_integer(line));
    pen_state pen;
    while (pen.points < point_limit) {
        if (!next_line(line) || is_end_marker(line)) return section_end::places;
        if (!is_separator(line)) {
            draw_point(line, pen);
            continue;
        }
        polyline_start start = start_polyline(pen);
        if (start == polyline_start::drawing_ends) return section_end::drawing_ends;
        if (start == polyline_start::section_ends) return section_end::places;
    }
    return pass_over_section();
}

// One place line: the name left of and above its point, when the place is large enough
// for the zoom and the name fits in the text area. Lines without a name and three
// numbers are passed over.
void write_place_name(char* line) {
    const char* name;
    double values[3];
    if (!read_place_line(line, name, values)) return;
    view_point point = latlon_to_view(static_cast<float>(values[0]), static_cast<float>(values[1]));
    int32_t row = trunc32(point.y * static_cast<double>(state.text_rows) / (state.screen_maxy + 1)) +
                  state.text_rows / 2 - 1;
    int32_t col = trunc32(point.x * static_cast<double>(state.text_cols) / (state.screen_maxx + 1)) +
                  state.text_cols / 2;
    int32_t length = static_cast<int32_t>(strlen(name));
    if (state.take_map_label) {
        bool shown = std::abs(point.x) <= state.screen_maxx / 2 && std::abs(point.y) <= state.screen_maxy / 2;
        if (shown && values[2] >= state.place_size_threshold / 2) {
            int colour = set_text_color(0);
            set_text_color(colour);
            state.take_map_label({name, colour, row, col - length, point.x, point.y, false, values[2]});
        }
        return;
    }
    if (col < 0 || col >= state.text_cols - length) return;
    if (row <= 0 || row >= state.text_rows - 1) return;
    if (values[2] < state.place_size_threshold / 2) return;
    set_text_position(row, col - length);
    out_text(name);
}

void write_place_names() {
    map_line line;
    if (!next_line(line)) return;  // the line after the end marker is not used
    while (next_line(line)) write_place_name(line);
}

}  // namespace

bool read_place_line(char* line, const char*& name, double (&values)[3]) {
    char* comma = strchr(line, ',');
    if (!comma) return false;
    *comma = '\0';
    name = line;
    char* rest = comma + 1;
    for (int commas = 0; commas < 2; ++commas) {
        char* next = strchr(rest, ',');
        if (!next) break;
        *next = ' ';
    }
    const char* p = rest;
    const char* end;
    for (double& value : values) {
        value = static_cast<float>(leading_decimal(p, &end));
        if (end == p) return false;
        p = end;
    }
    return true;
}

void for_each_map_place(const std::string& text, const std::function<void(const char*, const double (&)[3])>& place) {
    text_in_memory lines = {text.data(), text.data() + text.size()};
    map_line line;
    auto next = [&] { return next_line_in(lines, line); };
    for (int header = 0; header < 10; ++header)
        if (!next()) return;
    do {
        if (!next()) return;
    } while (!is_end_marker(line));
    if (!next()) return;  // the line after the end marker is not used
    const char* name;
    double values[3];
    while (next())
        if (read_place_line(line, name, values)) place(name, values);
}

bool read_map_header(const std::string& text, map_header& header) {
    text_in_memory lines = {text.data(), text.data() + text.size()};
    auto next = [&](map_line& line) { return next_line_in(lines, line); };
    return read_header_lines(next, {header.ref_lat, header.ref_lon, header.scale, header.centre_lat, header.centre_lon,
                                    header.radius_miles});
}

void for_each_map_polyline(const std::string& text,
                           const std::function<void(int, const std::vector<lat_lon>&)>& polyline) {
    text_in_memory lines = {text.data(), text.data() + text.size()};
    auto next = [&](map_line& line) { return next_line_in(lines, line); };
    map_header header;
    map_line line;
    if (!read_header_lines(next, {header.ref_lat, header.ref_lon, header.scale, header.centre_lat, header.centre_lon,
                                  header.radius_miles}) ||
        header.scale == 0)
        return;
    double ref_lat = header.ref_lat, ref_lon = header.ref_lon, scale = header.scale;
    if (!next(line) || !next(line)) return;  // line 9, and line 10: the first colour line
    int colour = leading_integer(line);
    std::vector<lat_lon> points;
    auto hand_on = [&] {
        if (points.size() >= 2) polyline(colour, points);
        points.clear();
    };
    for (int counted = 0; counted < point_limit;) {
        if (!next(line) || is_end_marker(line)) break;
        if (is_separator(line)) {
            hand_on();
            if (!next(line)) return;
            colour = leading_integer(line);
            continue;
        }
        ++counted;
        int32_t x, y;
        point_form form = read_point_line(line, x, y);
        if (form == point_form::comma)
            points.push_back({ref_lat - y / scale, ref_lon - x / scale});
        else if (form == point_form::blank)
            hand_on();  // it stands in the pan, not at a place: the line is broken there
    }
    hand_on();
}

int16_t base_place_threshold(int16_t radius_miles) {
    int exponent = 0;
    frexp(static_cast<double>(radius_miles), &exponent);
    return static_cast<int16_t>(trunc32(ldexp(1.0, exponent - 1)));
}

bool load_map_header() {
    open_map();
    if (!read_header()) return false;
    state.cursor_box = {-2, -2, 2, 2};
    apply_zoom_step();
    place_home();
    return true;
}

void load_and_draw_map() {
    if (load_map_header() && draw_polylines() == section_end::places) write_place_names();
}
