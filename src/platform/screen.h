// SPDX-License-Identifier: GPL-3.0-or-later
// The picture itself: the screen, the one drawing target the program draws on, with
// its framebuffer of palette indices and the grid of text cells laid over it. The
// devices show it; the graphics library and the console draw on it.
#pragma once

#include <cstdint>

#include "draw/target.h"

constexpr int screen_width = 640;
constexpr int screen_height = 480;
constexpr int screen_cols = screen_width / cell_width;    // 80
constexpr int screen_rows = screen_height / cell_height;  // 30

// The screen's pixels and cells.
struct screen_arrays {
    uint8_t pixels[screen_height][screen_width];  // palette index 0 to 15
    uint8_t cell_char[screen_rows][screen_cols];   // byte last written into a cell; 0 when none
    uint8_t cell_colour[screen_rows][screen_cols]; // text colour it was written in
};

// The target that draws on those arrays; they come first, so that the pixels start
// the screen as they always did.
struct screen_buffer : screen_arrays, draw_target {
    screen_buffer();
    screen_buffer(const screen_buffer&) = delete;
    screen_buffer& operator=(const screen_buffer&) = delete;
};

extern screen_buffer screen;

// Forgets the screen's changes once they are shown.
inline void clear_changed() { clear_changed(screen); }

// Paints one text cell opaquely (glyph in colour on colour 0); row and col count from 0.
void paint_cell(int row, int col, uint8_t ch, int colour);

// Scrolls the cells of rows top..bottom, columns left..right (from 0, inclusive) up by
// one row, and blanks the bottom row of that block.
void scroll_cells_up(int top, int left, int bottom, int right);

// Blanks every pixel and every text cell.
void blank_screen();

// Puts the graphics library back to its state before set_graphics_mode (for tests).
void reset_graphics();
