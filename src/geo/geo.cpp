// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/geo.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "core/numbers.h"
#include "core/state.h"

namespace {

// The grid character offset places after base. The offset is summed in 64 bits: for a
// position beyond the globe (an infinite cursor latitude on a map of scale 0) it is
// far outside the alphabet, and the character is then arbitrary but well defined.
char grid_char(char base, int32_t offset) { return static_cast<char>(base + int64_t{offset}); }

}  // namespace

lat_lon grid_centre(const char* six) {
    int c[6];
    for (int i = 0; i < 6; ++i) c[i] = toupper(static_cast<unsigned char>(six[i]));
    int lon_field = 'I' - c[0], lon_square = '9' - c[2], lon_sub = 'X' - c[4];
    int lat_field = c[1] - 'J', lat_square = c[3] - '0', lat_sub = c[5] - 'A';
    return {static_cast<float>(10.0 * lat_field + lat_square + (2.5 * lat_sub + 1.25) / 60.0),
            static_cast<float>(20.0 * lon_field + 2.0 * lon_square + (5.0 * lon_sub + 2.5) / 60.0)};
}

grid_square_text grid_square_of(double lat, double lon) {
    double v = lon;
    if (v < 0) v += 360;
    v = 180 - v;
    if (v < 0) v += 360;
    int f = trunc32(v / 20);
    char grid[6];
    grid[0] = grid_char('A', f);
    grid[2] = grid_char('0', trunc32((v - 20.0 * f) / 2));
    grid[4] = grid_char('A', trunc32(24 * (v / 2 - trunc32(v / 2))));
    double t = lat + 90.0;
    int g = trunc32(t / 10);
    int d = trunc32(t - 10.0 * g);
    grid[1] = grid_char('A', g);
    grid[3] = grid_char('0', d);
    grid[5] = grid_char('A', trunc32(24 * (t - 10.0 * g - d)));
    grid_square_text square;
    for (int i = 0; i < 6; ++i) square.text[i] = static_cast<char>(tolower(static_cast<unsigned char>(grid[i])));
    square.text[6] = '\0';
    return square;
}

bool valid_grid_square(const char* six) {
    auto in = [six](int i, char low, char high) {
        char c = static_cast<char>(toupper(static_cast<unsigned char>(six[i])));
        return c >= low && c <= high;
    };
    return in(0, 'A', 'R') && in(1, 'A', 'R') && in(2, '0', '9') && in(3, '0', '9') && in(4, 'A', 'X') &&
           in(5, 'A', 'X');
}

double within_half_turn(double degrees) {
    if (!std::isfinite(degrees)) return degrees;  // held off the map as it always was
    double r = remainder(degrees, 360.0);
    return r == -180 ? 180 : r;
}

void grid_to_latlon() {
    lat_lon centre = grid_centre(state.grid_input);
    state.work_lat = static_cast<float>(centre.lat);
    state.work_lon = static_cast<float>(centre.lon);
}

void latlon_to_grid() {
    grid_square_text square = grid_square_of(state.work_lat, state.work_lon);
    memcpy(state.grid_square, square.text, sizeof square.text);
}

void distance_miles_to(float lat, float lon) {
    const double k = 0.017453;  // degrees to radians, as rounded here
    // Taken modulo 360, so that a longitude east of Greenwich is as near as it really is,
    // whether it is written negative or as 0 to 360 (the cursor's form); a difference
    // within 180 degrees is left exactly as it is.
    float d_lon = static_cast<float>(remainder(static_cast<double>(state.work_lon) - lon, 360.0));
    float d_lat = static_cast<float>(static_cast<double>(state.work_lat) - lat);
    double mean = (static_cast<double>(lat) + state.work_lat) * k / 2;
    double arc = acos(cos(d_lon * k * cos(mean)) * cos(d_lat * k));
    float degrees = static_cast<float>(arc * 57.29578);
    state.distance_miles = 66.0 * degrees;
}

view_point latlon_to_view(float lat, float lon) {
    double d_lon = within_half_turn(static_cast<double>(state.map_ref_lon) - lon);
    double x = (-state.pan_x + d_lon * state.map_scale) / state.zoom;
    double y = (-state.pan_y + (static_cast<double>(state.map_ref_lat) - lat) * state.map_scale) / state.zoom;
    return {trunc32(x), trunc32(y)};
}

lat_lon view_to_latlon(double vx, double vy) {
    return {state.map_ref_lat - (state.pan_y + vy * state.zoom) / state.map_scale,
            state.map_ref_lon - (state.pan_x + vx * state.zoom) / state.map_scale};
}

void recentre_view(int32_t vx, int32_t vy) {
    state.pan_x = trunc16(state.pan_x + static_cast<double>(vx) * state.zoom);
    state.pan_y = trunc16(state.pan_y + static_cast<double>(vy) * state.zoom);
}
