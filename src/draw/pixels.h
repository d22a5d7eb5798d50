// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing routines' own view of a target's pixels: its picture, size and colour
// taken into a value, so that the compiler keeps them in registers (pixel stores may
// alias anything that is read through a pointer), and the clipped stores built on it.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "draw/target.h"

struct pen {
    uint8_t* image;
    int64_t width, height;
    uint8_t colour;
};

inline pen pen_of(const draw_target& t) { return {t.image, t.width, t.height, static_cast<uint8_t>(t.colour)}; }

// Sets a pixel when it is within the picture; the caller marks what it changed.
inline void plot(const pen& p, int64_t x, int64_t y) {
    if (static_cast<uint64_t>(x) < static_cast<uint64_t>(p.width) && static_cast<uint64_t>(y) < static_cast<uint64_t>(p.height))
        p.image[y * p.width + x] = p.colour;
}

// A run of pixels x1..x2 of row y, clipped.
inline void span(const pen& p, int64_t x1, int64_t x2, int64_t y) {
    if (y < 0 || y >= p.height) return;
    if (x1 < 0) x1 = 0;
    if (x2 > p.width - 1) x2 = p.width - 1;
    if (x1 > x2) return;
    memset(&p.image[y * p.width + x1], p.colour, static_cast<size_t>(x2 - x1 + 1));
}

inline int64_t clamp64(int64_t v, int64_t low, int64_t high) { return v < low ? low : v > high ? high : v; }

// Marks the box of columns x0..x1 and rows y0..y1 (each pair in either order, clamped
// to the picture) as changed.
inline void mark_box(draw_target& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (x1 < 0 || x0 >= t.width || y1 < 0 || y0 >= t.height) return;
    mark_changed(t, static_cast<int>(clamp64(x0, 0, t.width - 1)), static_cast<int>(clamp64(y0, 0, t.height - 1)),
                 static_cast<int>(clamp64(x1, 0, t.width - 1)), static_cast<int>(clamp64(y1, 0, t.height - 1)));
}
