// SPDX-License-Identifier: GPL-3.0-or-later
// Server symbols, labels and coverage circles, the home marker and the range rings.
#pragma once

#include <cstdint>
#include <string_view>

#include "geo/geo.h"

// The six characters after the first "[" of a location word to work_lat and
// work_lon; false when the word holds no "[" or fewer than six characters follow it.
bool decode_grid_location(const char* word);

// A location field, as a grid square in brackets or as degrees and minutes between
// "<" and ">" (read_location), to work_lat and work_lon; false when it gives no
// position.
bool decode_location(const char* field);

// Where (work_lat, work_lon) lies on the screen, held within a hundred million pixels
// of the centre so that symbols and circles around it never overflow.
view_point work_position_on_screen();

// A server as the map shows it: where it stands and the parts of its record the
// symbol, the label and the coverage circle are drawn from.
struct server_symbol {
    lat_lon at;                // its location's position, in the single precision of the program's
    std::string_view channel;  // field 1, for the DELTA modes
    std::string_view kind;     // field 2, the kind and alias: the label
    std::string_view name;     // field 3, the label of a YCCC server in the YCCC mode
    unsigned marks;            // kind_marks of the kind
    bool grey;                 // not yet on the air: a "*" in the location
    int antenna_ft;            // the antenna height, for the coverage circle
};

// Draws the server's symbol, label and (when the circles are on) coverage circle.
void draw_server_symbol(const server_symbol& server);

// Draws the record whose first text is server_table[index] by draw_server_symbol, when
// its location gives a position; server_line is its four fields joined by blanks.
void draw_server(int32_t index, const char* server_line);

// After the servers: the home marker, the cursor put on home or back on the screen,
// the home coverage circle or the range rings, and the DELTA notice.
void draw_home_and_circles();
