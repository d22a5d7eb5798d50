// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics library the program draws with: a 640 x 480 screen of 16 PC palette
// colours, lines and ellipses in view coordinates (pixels from the view origin, y
// downwards, clipped to the screen), and opaque text in 8 x 16 cells of a text window.
// Each routine draws on the screen with the drawing library's routine of its name.
#pragma once

#include "draw/ellipse.h"

struct video_config {
    int pixels_x, pixels_y;  // width and height in pixels
    int text_cols, text_rows;
};

// Loads the font and opens the display in its one mode, 640 x 480 x 16 colours; 0
// when there is none.
int set_graphics_mode();
video_config get_video_config();

// Makes the physical pixel (x, y) the origin of view coordinates.
void set_view_origin(int x, int y);

// Colour of lines and ellipses, taken modulo 16; returns the previous colour.
int set_color(int colour);

// Sets the current graphics position.
void move_to(int x, int y);

// Draws from the current position to (x, y), both ends included, and makes (x, y)
// the current position. Points may lie anywhere in 32 bits; what is off the screen is
// clipped, never wrapped.
void line_to(int x, int y);

// The ellipse inscribed in the box with corners (x1, y1) and (x2, y2), given in either
// order, edges included: outlined (ellipse_outline) or filled (ellipse_fill).
void draw_ellipse(int kind, int x1, int y1, int x2, int y2);

// Colour of out_text, taken modulo 16; returns the previous colour.
int set_text_color(int colour);

// Moves the text position, counted from 1 within the text window; values below 1 are
// taken as 1 and values past the window as its last row or column.
void set_text_position(int row, int col);

// Writes text at the text position, each cell painted in the text colour on colour 0.
// "\n" goes to the first column of the next row, "\r" to the first column of this one.
// A character after the window's last column goes on in the next row; a row below the
// window's last scrolls the window up by one row.
void out_text(const char* text);

// Writes one of the screen's row texts, such as the status line's, with out_text: a
// text of one row, at the text position. Should a longer row text have stood on that
// row since the screen was last cleared, the cells it still holds after this one are
// blanked, so that nothing is left of it; the rest of the row keeps what it had.
void out_row_text(const char* text);

// Notes that a row text, written otherwise (a screen's rows in a window of its own),
// reaches to column end - 1 of screen row row (both from 1).
void note_row_text(int row, int end);

// Limits text output to the rows top..bottom and columns left..right of the screen
// (from 1, inclusive), clamped to the screen and swapped when reversed; the text
// position moves to the window's first cell.
void set_text_window(int top, int left, int bottom, int right);

// Clears the whole screen to colour 0.
void clear_screen(int mode);
