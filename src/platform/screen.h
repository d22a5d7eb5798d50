// The picture itself: the framebuffer of palette indices and the grid of text
// cells laid over it. Only the platform layer (graphics, console, devices) uses it.
#pragma once

#include <cstdint>

constexpr int screen_width = 640;
constexpr int screen_height = 480;
constexpr int cell_width = 8;
constexpr int cell_height = 16;
constexpr int screen_cols = screen_width / cell_width;    // 80
constexpr int screen_rows = screen_height / cell_height;  // 30

struct screen_buffer {
    uint8_t pixels[screen_height][screen_width];  // palette index 0 to 15
    uint8_t cell_char[screen_rows][screen_cols];   // byte last written into a cell; 0 when none
    uint8_t cell_colour[screen_rows][screen_cols]; // text colour it was written in
    // The box of pixels drawn on since the last showing; empty when left > right.
    int changed_left, changed_top, changed_right, changed_bottom;
};

extern screen_buffer screen;

// Notes that the pixels x0..x1 of rows y0..y1 (all on the screen) have been drawn on.
inline void mark_changed(int x0, int y0, int x1, int y1) {
    if (x0 < screen.changed_left) screen.changed_left = x0;
    if (x1 > screen.changed_right) screen.changed_right = x1;
    if (y0 < screen.changed_top) screen.changed_top = y0;
    if (y1 > screen.changed_bottom) screen.changed_bottom = y1;
}

// Forgets the changes once they are shown.
inline void clear_changed() {
    screen.changed_left = screen_width;
    screen.changed_top = screen_height;
    screen.changed_right = screen.changed_bottom = -1;
}

// The 16 colours of the PC palette as 0xRRGGBB.
extern const uint32_t palette_rgb[16];

// Paints one text cell opaquely (glyph in colour on colour 0); row and col count from 0.
void paint_cell(int row, int col, uint8_t ch, int colour);

// Scrolls the cells of rows top..bottom, columns left..right (from 0, inclusive) up by
// one row, and blanks the bottom row of that block.
void scroll_cells_up(int top, int left, int bottom, int right);

// Blanks every pixel and every text cell.
void blank_screen();

// Puts the graphics library back to its state before set_graphics_mode (for tests).
void reset_graphics();
