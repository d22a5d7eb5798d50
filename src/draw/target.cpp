// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/target.h"

#include <cstring>

const uint32_t palette_rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

draw_canvas::draw_canvas(int canvas_width, int canvas_height, const draw_font& glyphs) {
    width = canvas_width > 0 ? canvas_width : 0;
    height = canvas_height > 0 ? canvas_height : 0;
    cols = width / cell_width;
    rows = height / cell_height;
    pixel_store.assign(static_cast<size_t>(width) * height, 0);
    byte_store.assign(static_cast<size_t>(cols) * rows, 0);
    ink_store.assign(static_cast<size_t>(cols) * rows, 0);
    image = pixel_store.data();
    cell_bytes = byte_store.data();
    cell_inks = ink_store.data();
    font = &glyphs;
    reset_drawing(*this);
    clear_changed(*this);
}

void reset_drawing(draw_target& t) {
    t.origin_x = t.origin_y = 0;
    t.colour = 15;
    t.pos_x = t.pos_y = 0;
    t.text_colour = 15;
    t.win_top = t.win_left = 1;
    t.win_bottom = t.rows > 0 ? t.rows : 1;
    t.win_right = t.cols > 0 ? t.cols : 1;
    t.text_row = t.text_col = 1;
    t.wrap_pending = false;
}

void blank(draw_target& t) {
    if (t.width == 0 || t.height == 0) return;
    memset(t.image, 0, static_cast<size_t>(t.width) * t.height);
    memset(t.cell_bytes, 0, static_cast<size_t>(t.cols) * t.rows);
    memset(t.cell_inks, 0, static_cast<size_t>(t.cols) * t.rows);
    mark_changed(t, 0, 0, t.width - 1, t.height - 1);
}

void set_view_origin(draw_target& t, int x, int y) {
    t.origin_x = x;
    t.origin_y = y;
}

int set_color(draw_target& t, int colour) {
    int previous = t.colour;
    t.colour = palette_index(colour);
    return previous;
}

void move_to(draw_target& t, int x, int y) {
    t.pos_x = x;
    t.pos_y = y;
}
