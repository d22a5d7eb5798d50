// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing target: a picture of palette indices of any size, the grid of 8 x 16 text
// cells laid over it, and the state that the drawing routines keep with it (colours,
// current position, view origin, text window, the box drawn on). Every drawing
// routine takes its target explicitly; nothing here knows a device or a file.
#pragma once

#include <cstdint>
#include <vector>

constexpr int cell_width = 8;
constexpr int cell_height = 16;

// The 16 colours of the PC palette as 0xRRGGBB.
extern const uint32_t palette_rgb[16];

// The 8 x 16 glyphs of the code page 437 bytes: 16 rows each, the most significant bit
// leftmost.
struct draw_font {
    uint8_t glyphs[256][16];
};

struct draw_target {
    int width = 0, height = 0;       // pixels
    uint8_t* image = nullptr;        // height rows of width palette indices (0 to 15)
    int cols = 0, rows = 0;          // text cells: width / cell_width by height / cell_height
    uint8_t* cell_bytes = nullptr;   // rows x cols: the byte last written into a cell; 0 when none
    uint8_t* cell_inks = nullptr;    // rows x cols: the text colour it was written in
    const draw_font* font = nullptr; // the glyphs text is painted with; needed for text

    int origin_x = 0, origin_y = 0;  // pixel of view (0, 0)
    int colour = 15;                 // lines and ellipses
    int64_t pos_x = 0, pos_y = 0;    // current graphics position, view coordinates
    int text_colour = 15;
    int win_top = 1, win_left = 1, win_bottom = 1, win_right = 1;  // text window, cells from 1
    int text_row = 1, text_col = 1;  // text position within the window, from 1
    bool wrap_pending = false;       // the last character filled the window's last column

    // The box of pixels drawn on since clear_changed; empty when left > right.
    int changed_left = 0, changed_top = 0, changed_right = -1, changed_bottom = -1;
};

// A target that holds its own pixels and cells, blank, drawing state as reset_drawing
// leaves it: a picture of its own, apart from any screen.
struct draw_canvas : draw_target {
    draw_canvas(int canvas_width, int canvas_height, const draw_font& glyphs);
    draw_canvas(const draw_canvas&) = delete;
    draw_canvas& operator=(const draw_canvas&) = delete;

    std::vector<uint8_t> pixel_store, byte_store, ink_store;
};

// Puts the drawing state back to its start: origin (0, 0), colours 15, position (0, 0),
// the whole grid as text window and the text position at its first cell. The pixels
// and cells stay.
void reset_drawing(draw_target& t);

// Blanks every pixel and every text cell to 0 and marks the whole picture changed.
void blank(draw_target& t);

// Notes that the pixels x0..x1 of rows y0..y1 (all within the target) were drawn on.
inline void mark_changed(draw_target& t, int x0, int y0, int x1, int y1) {
    if (x0 < t.changed_left) t.changed_left = x0;
    if (x1 > t.changed_right) t.changed_right = x1;
    if (y0 < t.changed_top) t.changed_top = y0;
    if (y1 > t.changed_bottom) t.changed_bottom = y1;
}

// Forgets the changes once they are shown.
inline void clear_changed(draw_target& t) {
    t.changed_left = t.width;
    t.changed_top = t.height;
    t.changed_right = t.changed_bottom = -1;
}

// Makes the pixel (x, y) the origin of view coordinates.
void set_view_origin(draw_target& t, int x, int y);

// Colour of lines and ellipses, taken modulo 16; returns the previous colour.
int set_color(draw_target& t, int colour);

// Sets the current graphics position.
void move_to(draw_target& t, int x, int y);

// The palette index of a colour number: taken modulo 16.
inline int palette_index(int colour) { return ((colour % 16) + 16) % 16; }
