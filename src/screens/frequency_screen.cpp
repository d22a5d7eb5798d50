// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/frequency_screen.h"

#include <cstring>

#include "core/state.h"
#include "core/text.h"
#include "files/channel_plan.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

const int row_width = 75;
const int plain_colour = 13;
const int highlight_colour = 14;
const char* const star_row =
    "***************************************************************************\n";

// Where each cell's channel text starts on a table row; its usage entry follows at
// the same offset in every cell. A region's channel texts may be eight characters
// long, so its usage entries stand further right.
const int cell_start[4] = {1, 19, 38, 57};
const int usage_offset[4] = {8, 9, 9, 9};
const int plan_usage_offset = 10;

struct table_row {
    char text[row_width + 2];
};

void place(table_row& row, int at, const char* text, size_t length) { memcpy(row.text + at, text, length); }

void place_cell(table_row& row, int cell, const char* channel, const char* usage) {
    int at = cell_start[cell];
    place(row, at, channel, strlen(channel));
    place(row, at + usage_offset[cell], usage, strnlen(usage, 7));
    // The space station's channel is named for what uses it, whatever the list says.
    if (strcmp(channel, "145.55") == 0) place(row, at + 8, "MIR/SAREX", 9);
}

table_row blank_row() {
    table_row row;
    memset(row.text, ' ', row_width);
    row.text[row_width] = '\n';
    row.text[row_width + 1] = '\0';
    return row;
}

table_row build_row(int k) {
    table_row row = blank_row();
    int i = 2 * k;
    if (i == 24) {
        copy_text(row.text, " 145.79  APRS                                                   \n");
        return row;
    }
    place_cell(row, 0, program_state::standard_freqs[i], state.standard_usage[i]);
    place_cell(row, 1, program_state::standard_freqs[i + 1], state.standard_usage[i + 1]);
    place_cell(row, 2, program_state::alternate_freqs[i], state.alternate_usage[i]);
    if (i + 1 < std::ssize(program_state::alternate_freqs))
        place_cell(row, 3, program_state::alternate_freqs[i + 1], state.alternate_usage[i + 1]);
    return row;
}

// A row of a region's plan: its channels 2k and 2k + 1 of each table, as far as the
// tables reach; the usage of a reserved channel begins with R.
table_row build_plan_row(int k) {
    table_row row = blank_row();
    for (int cell = 0; cell < 4; ++cell) {
        int table = cell / 2, index = 2 * k + cell % 2;
        if (index >= channels_in_table(table)) continue;
        const char* channel = channel_at(table, index);
        const char* usage = table ? state.alternate_usage[index] : state.standard_usage[index];
        char shown[10];
        if (state.plan_reserved[table * 25 + index])
            format_text(shown, "R%s", strcmp(usage, "nothing") == 0 ? "" : usage);
        else
            copy_text(shown, usage);
        place(row, cell_start[cell], channel, strlen(channel));
        place(row, cell_start[cell] + plan_usage_offset, shown, strnlen(shown, 7));
    }
    return row;
}

// " ------Standard Frequencies-------    -----Alternate Frequencies-------- " for a
// region's plan: which of its channels each half shows.
void plan_header(char (&header)[row_width + 2]) {
    char left[40], right[40];
    int standard = channels_in_table(0), alternate = channels_in_table(1);
    format_text(left, "Channels 1 to %d", standard);
    if (alternate)
        format_text(right, "Channels 26 to %d", 25 + alternate);
    else
        right[0] = '\0';
    auto dashed = [](const char* label, int width, char* out) {
        int length = static_cast<int>(strlen(label));
        int before = (width - length) / 2;
        memset(out, '-', static_cast<size_t>(width));
        if (length) memcpy(out + before, label, static_cast<size_t>(length));
        out[width] = '\0';
    };
    char left_part[40], right_part[40];
    dashed(left, 33, left_part);
    dashed(right, 34, right_part);
    format_text(header, " %s    %s \n", left_part, right_part);
}

void draw_table() {
    set_text_window(0, 4, state.text_rows - 2, state.screen_maxx / 4 - 2);
    set_text_position(0, 4);
    int previous = set_text_color(plain_colour);
    out_text("\n\n                 PACKET FREQUENCIES and LOCAL USE                   \n");
    if (!state.plan_count) {
        out_text(" ------Standard Frequencies-------    -----Alternate Frequencies-------- \n");
        out_text(star_row);
        for (int k = 0; k < 13; ++k) out_text(build_row(k).text);
    } else {
        char header[row_width + 2];
        plan_header(header);
        out_text(header);
        out_text(star_row);
        for (int k = 0; 2 * k < channels_in_table(0); ++k) out_text(build_plan_row(k).text);
    }
    if (!state.plan_count)
        out_text("              B = BBS  N = node  S = switch  Y = YCCC                    \n");
    else
        out_text("         B = BBS  N = node  S = switch  Y = YCCC  R = reserved           \n");
    out_text(star_row);
    set_text_color(previous);
    out_text(" Type SPACE to (re)draw map - Arrows to select frequency - RETURN to accept");
}

// Moves the current channel by one arrow key (scan code), across both tables.
void move_channel(int scan) {
    int n = state.freq_index;
    bool alternate = state.freq_alternate != 0;
    int last = channels_in_table(alternate) - 1;
    switch (scan) {
    case 72:  // up
        n -= 2;
        if (n < 0) n = last;
        break;
    case 80:  // down
        n += 2;
        if (n > last) n = 0;
        break;
    case 75:  // left
        if (alternate && n % 2 == 0) {
            alternate = false;
            n += 1;
        } else if (n > 0) {
            n -= 1;
        }
        break;
    case 77:  // right
        // A region's plan of fewer channels may have no alternate cell beside this one.
        if (!alternate && n % 2 == 1 && n - 1 < channels_in_table(1)) {
            alternate = true;
            n -= 1;
        } else if (n < last) {
            n += 1;
        }
        break;
    }
    state.freq_index = static_cast<int16_t>(n);
    state.freq_alternate = alternate ? 1 : 0;
    copy_text(state.selected_freq, channel_at(alternate, n));
}

bool is_arrow(int scan) { return scan == 72 || scan == 80 || scan == 75 || scan == 77; }

}  // namespace

void mark_frequency_cell(int colour) {
    int n = state.freq_index;
    bool alternate = state.freq_alternate != 0;
    int column = alternate ? (n % 2 ? 57 : 38) : (n % 2 ? 19 : 1);
    const char* channel = channel_at(alternate, n);
    bool lit = colour == highlight_colour;
    char cell[channel_text_size + 3];
    // The cell of a region's channel ends at its mark: its usage may follow at once.
    format_text(cell, state.plan_count ? "%c%s%c" : "%c%s%c ", lit ? '<' : ' ', channel, lit ? '>' : ' ');
    int previous = set_text_color(colour);
    set_text_position(6 + n / 2, column);
    out_text(cell);
    set_text_color(previous);
}

void frequency_screen() {
    draw_table();
    int ascii, scan;
    for (;;) {
        mark_frequency_cell(highlight_colour);
        while (!take_key(&ascii, &scan)) {
        }
        if (ascii != 0 || !is_arrow(scan)) break;
        mark_frequency_cell(plain_colour);
        move_channel(scan);
    }
    if (ascii == 13) state.filter_mode[0] = '\0';
    clear_screen(0);
    set_text_window(0, 0, state.text_rows, state.screen_maxx / 4);
}
