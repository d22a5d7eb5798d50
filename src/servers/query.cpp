// SPDX-License-Identifier: GPL-3.0-or-later
#include "servers/query.h"

#include <cctype>
#include <cstring>

#include "core/number_text.h"
#include "core/state.h"
#include "core/text.h"
#include "geo/geo.h"
#include "geo/location.h"
#include "platform/graphics.h"

namespace {

template <size_t N>
void upper_case(char (&text)[N]) {
    for (size_t i = 0; i < N && text[i]; ++i) text[i] = static_cast<char>(toupper(static_cast<unsigned char>(text[i])));
}

void write_server_line(int32_t index) {
    char fields[4 * 34 + 3 + 1];
    format_text(fields, "%s %s %s %s", state.server_table[index], state.server_table[index + 1],
                state.server_table[index + 2], state.server_table[index + 3]);
    char line[sizeof fields + 1];
    format_text(line, "%-75s\n", fields);
    out_text(line);
    ++state.query_line_count;
}

}  // namespace

void position_query() {
    char blank_row[71];
    format_text(blank_row, "%69s\n", "");
    set_text_position(2, 1);
    for (int i = 0; i <= state.query_line_count; ++i) out_text(blank_row);
    state.query_line_count = 0;
    set_text_position(2, 1);
    out_text("Servers at this position;\n");

    for (int32_t i = 0; i < state.server_string_count; i += 4) {
        char (&location)[35] = state.server_table[i + 3];
        upper_case(location);
        upper_case(state.cursor_grid);
        if (contains(location, state.cursor_grid)) write_server_line(i);

        if (!contains(location, "<")) continue;
        double channel = leading_decimal(state.server_table[i]);
        if (!(channel > 144 && channel < 146)) continue;
        location_reading reading = read_degrees_location(location);
        if (!reading.placed) continue;
        grid_square_text square = grid_square_of(static_cast<float>(reading.at.lat), static_cast<float>(reading.at.lon));
        upper_case(square.text);
        upper_case(state.cursor_grid);
        if (contains(square.text, state.cursor_grid)) write_server_line(i);
    }
    if (state.query_line_count == 0) {
        char none[56];
        format_text(none, "No servers at this position.%26s", "");
        out_text(none);
    }
}
