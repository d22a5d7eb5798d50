// SPDX-License-Identifier: GPL-3.0-or-later
// Server symbols, labels and coverage circles, the home marker and the range rings.
#pragma once

#include <cstdint>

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

// Draws the symbol, label and coverage circle of the record whose first text is
// server_table[index]; server_line is its four fields joined by blanks.
void draw_server(int32_t index, const char* server_line);

// After the servers: the home marker, the cursor put on home or back on the screen,
// the home coverage circle or the range rings, and the DELTA notice.
void draw_home_and_circles();
