// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/text.h"

#include <cstring>

namespace {

int window_rows(const draw_target& t) { return t.win_bottom - t.win_top + 1; }
int window_cols(const draw_target& t) { return t.win_right - t.win_left + 1; }

void next_text_row(draw_target& t) {
    t.text_col = 1;
    if (t.text_row < window_rows(t)) {
        ++t.text_row;
    } else {
        scroll_cells_up(t, t.win_top - 1, t.win_left - 1, t.win_bottom - 1, t.win_right - 1);
    }
}

int clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// For each pattern of eight glyph bits, the eight pixel bytes they cover, in memory
// order (the leftmost pixel first).
struct spread_table {
    uint64_t mask[256];
    constexpr spread_table() : mask() {
        for (int bits = 0; bits < 256; ++bits)
            for (int x = 0; x < 8; ++x)
                if (bits & (0x80 >> x)) mask[bits] |= uint64_t{0xFF} << (8 * x);
    }
};

}  // namespace

void paint_cell(draw_target& t, int row, int col, uint8_t ch, int colour) {
    if (row < 0 || row >= t.rows || col < 0 || col >= t.cols) return;
    // Each glyph row of eight bits becomes eight pixel bytes at once: the bit
    // pattern spread to a byte mask, and the ink colour in every masked byte.
    static constexpr spread_table spread;
    const uint8_t* glyph = t.font->glyphs[ch];
    uint8_t ink = static_cast<uint8_t>(palette_index(colour));
    uint64_t ink_bytes = ink * 0x0101010101010101ull;
    size_t width = static_cast<size_t>(t.width);
    uint8_t* at = t.image + static_cast<size_t>(row) * cell_height * width + static_cast<size_t>(col) * cell_width;
    for (int y = 0; y < cell_height; ++y, at += width) {
        uint64_t eight = spread.mask[glyph[y]] & ink_bytes;
        memcpy(at, &eight, 8);
    }
    size_t cell = static_cast<size_t>(row) * t.cols + col;
    t.cell_bytes[cell] = ch;
    t.cell_inks[cell] = ink;
    mark_changed(t, col * cell_width, row * cell_height, col * cell_width + cell_width - 1,
                 row * cell_height + cell_height - 1);
}

void scroll_cells_up(draw_target& t, int top, int left, int bottom, int right) {
    if (top < 0 || left < 0 || bottom >= t.rows || right >= t.cols || top > bottom || left > right) return;
    size_t width = static_cast<size_t>(t.width), cols = static_cast<size_t>(t.cols);
    size_t x0 = static_cast<size_t>(left) * cell_width, span = static_cast<size_t>(right - left + 1) * cell_width;
    size_t cells = static_cast<size_t>(right - left + 1);
    auto pixel_row = [&](int y) { return t.image + static_cast<size_t>(y) * width + x0; };
    auto cell_row = [&](uint8_t* grid, int row) { return grid + static_cast<size_t>(row) * cols + left; };
    for (int row = top; row < bottom; ++row) {
        for (int y = 0; y < cell_height; ++y)
            memmove(pixel_row(row * cell_height + y), pixel_row((row + 1) * cell_height + y), span);
        memmove(cell_row(t.cell_bytes, row), cell_row(t.cell_bytes, row + 1), cells);
        memmove(cell_row(t.cell_inks, row), cell_row(t.cell_inks, row + 1), cells);
    }
    for (int y = 0; y < cell_height; ++y) memset(pixel_row(bottom * cell_height + y), 0, span);
    memset(cell_row(t.cell_bytes, bottom), 0, cells);
    memset(cell_row(t.cell_inks, bottom), 0, cells);
    mark_changed(t, static_cast<int>(x0), top * cell_height, static_cast<int>(x0 + span) - 1,
                 bottom * cell_height + cell_height - 1);
}

int set_text_color(draw_target& t, int colour) {
    int previous = t.text_colour;
    t.text_colour = palette_index(colour);
    return previous;
}

void set_text_position(draw_target& t, int row, int col) {
    t.text_row = clamp(row, 1, window_rows(t));
    t.text_col = clamp(col, 1, window_cols(t));
    t.wrap_pending = false;
}

void out_text(draw_target& t, const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            t.wrap_pending = false;
            next_text_row(t);
        } else if (*p == '\r') {
            t.wrap_pending = false;
            t.text_col = 1;
        } else {
            if (t.wrap_pending) {
                t.wrap_pending = false;
                next_text_row(t);
            }
            paint_cell(t, t.win_top + t.text_row - 2, t.win_left + t.text_col - 2, *p, t.text_colour);
            if (t.text_col < window_cols(t))
                ++t.text_col;
            else
                t.wrap_pending = true;
        }
    }
}

void set_text_window(draw_target& t, int top, int left, int bottom, int right) {
    int rows = t.rows > 0 ? t.rows : 1, cols = t.cols > 0 ? t.cols : 1;
    top = clamp(top, 1, rows);
    bottom = clamp(bottom, 1, rows);
    left = clamp(left, 1, cols);
    right = clamp(right, 1, cols);
    t.win_top = top < bottom ? top : bottom;
    t.win_bottom = top < bottom ? bottom : top;
    t.win_left = left < right ? left : right;
    t.win_right = left < right ? right : left;
    t.text_row = t.text_col = 1;
    t.wrap_pending = false;
}
