// SPDX-License-Identifier: GPL-3.0-or-later
// Text in the target's 8 x 16 cells, each painted opaquely with the target's font in a
// text colour on colour 0, and the text window that out_text writes in.
#pragma once

#include <cstdint>

#include "draw/target.h"

// Paints one text cell: the glyph of ch in colour (modulo 16) on colour 0; row and col
// count from 0. A cell outside the grid is left alone.
void paint_cell(draw_target& t, int row, int col, uint8_t ch, int colour);

// Scrolls the cells of rows top..bottom, columns left..right (from 0, inclusive, within
// the grid) up by one row, and blanks the bottom row of that block.
void scroll_cells_up(draw_target& t, int top, int left, int bottom, int right);

// Colour of out_text, taken modulo 16; returns the previous colour.
int set_text_color(draw_target& t, int colour);

// Moves the text position, counted from 1 within the text window; values below 1 are
// taken as 1 and values past the window as its last row or column.
void set_text_position(draw_target& t, int row, int col);

// Writes text (code page 437) at the text position, each cell painted in the text
// colour. "\n" goes to the first column of the next row, "\r" to the first column of
// this one. A character after the window's last column goes on in the next row; a row
// below the window's last scrolls the window up by one row.
void out_text(draw_target& t, const char* text);

// Limits text output to the rows top..bottom and columns left..right of the grid (from
// 1, inclusive), clamped to the grid and swapped when reversed; the text position
// moves to the window's first cell.
void set_text_window(draw_target& t, int top, int left, int bottom, int right);
