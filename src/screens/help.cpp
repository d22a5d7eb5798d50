// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/help.h"

#include <cstring>

#include "core/state.h"
#include "platform/files.h"
#include "platform/graphics.h"

namespace {

const int row_width = 75;    // each help row: the line padded with blanks, then a line end
const int piece_length = 74; // longest piece of a file line read into one row

// Writes the file's lines in rows of 75 characters; a longer line comes in pieces of
// 74 that run on without a line end of their own and wrap at the window's edge.
void write_help_rows(FILE* file) {
    for (;;) {
        char row[row_width + 2];
        memset(row, ' ', row_width);
        row[row_width] = '\n';
        row[row_width + 1] = '\0';
        if (!read_text_line(file, row, piece_length + 1)) return;  // a last line without line end is not shown
        size_t n = strlen(row);
        if (n > 0 && row[n - 1] == '\n') {
            row[n - 1] = ' ';
            row[n] = ' ';
        } else {
            row[n] = ' ';
            row[n + 1] = ' ';
        }
        int previous = set_text_color(13);
        out_text(row);
        set_text_color(previous);
    }
}

}  // namespace

void show_help() {
    set_text_window(0, 4, state.text_rows - 2, state.screen_maxx / 4 - 2);
    set_text_position(0, 4);
    if (FILE* file = open_data_file(state.help_path, "r")) {
        write_help_rows(file);
        fclose(file);
        out_text("                     Type SPACE to redraw map.                           ");
        // The window's first row is the top row, and the help's rows run there to the
        // window's right edge: what the status line writes over it leaves none of it.
        note_row_text(1, state.text_cols + 1);
    } else {
        set_text_position(state.text_rows - 1, 0);
        out_text("trelmo.hlp file cannot be found");
    }
    set_text_window(0, 0, state.text_rows, state.screen_maxx / 4);
}
