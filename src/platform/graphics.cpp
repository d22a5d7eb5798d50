// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics.h"

#include <cstdio>
#include <cstring>

#include "draw/lines.h"
#include "draw/text.h"
#include "platform/device.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "platform/screen_texts.h"

namespace {

draw_font screen_font;  // blank glyphs until set_graphics_mode loads the font

// How far along each screen row the row texts written since the screen was last
// blanked reach: the column after the last one's end, 0 for none.
int row_text_ends[screen_rows];

void forget_row_texts() {
    for (int& end : row_text_ends) end = 0;
}

}  // namespace

screen_buffer::screen_buffer() : screen_arrays() {
    width = screen_width;
    height = screen_height;
    image = &pixels[0][0];
    cols = screen_cols;
    rows = screen_rows;
    cell_bytes = &cell_char[0][0];
    cell_inks = &cell_colour[0][0];
    font = &screen_font;
    reset_drawing(*this);
}

screen_buffer screen;

void paint_cell(int row, int col, uint8_t ch, int colour) { paint_cell(screen, row, col, ch, colour); }

void scroll_cells_up(int top, int left, int bottom, int right) { scroll_cells_up(screen, top, left, bottom, right); }

void blank_screen() {
    blank(screen);
    forget_row_texts();
}

void reset_graphics() {
    reset_drawing(screen);
    blank_screen();
}

int set_graphics_mode() {
    char reason[200];
    if (!load_font(screen_font, reason, sizeof reason) || !device_open(reason, sizeof reason)) {
        fprintf(stderr, "packetplan: no graphics mode: %s\n", reason);
        return 0;
    }
    reset_graphics();
    return 1;
}

video_config get_video_config() { return {screen_width, screen_height, screen_cols, screen_rows}; }

void set_view_origin(int x, int y) { set_view_origin(screen, x, y); }

int set_color(int colour) { return set_color(screen, colour); }

void move_to(int x, int y) { move_to(screen, x, y); }

void line_to(int x, int y) { line_to(screen, x, y); }

void draw_ellipse(int kind, int x1, int y1, int x2, int y2) { draw_ellipse(screen, kind, x1, y1, x2, y2); }

int set_text_color(int colour) { return set_text_color(screen, colour); }

void set_text_position(int row, int col) { set_text_position(screen, row, col); }

void out_text(const char* text) {
    note_screen_text(text);
    out_text(screen, text);
}

void set_text_window(int top, int left, int bottom, int right) { set_text_window(screen, top, left, bottom, right); }

void clear_screen(int) { blank_screen(); }

void out_row_text(const char* text) {
    // the screen cells of the text position; a row text stays on its row
    int row = screen.win_top + screen.text_row - 1, col = screen.win_left + screen.text_col - 1;
    int end = col + static_cast<int>(strlen(text));
    if (end > screen.win_right + 1) end = screen.win_right + 1;
    out_text(text);
    int& reached = row_text_ends[row - 1];
    int stale = (reached < screen.win_right + 1 ? reached : screen.win_right + 1) - end;
    if (stale > 0) {
        char blanks[screen_cols + 1];
        memset(blanks, ' ', static_cast<size_t>(stale));
        blanks[stale] = '\0';
        out_text(blanks);
    }
    reached = end;
}

void note_row_text(int row, int end) {
    if (row >= 1 && row <= screen_rows && end > row_text_ends[row - 1]) row_text_ends[row - 1] = end;
}
