// SPDX-License-Identifier: GPL-3.0-or-later
// The window's copy of the framebuffer: scaled by the largest whole number that fits,
// centred, each framebuffer pixel a square block of the surface.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/screen.h"

// Where the picture stands on a surface of this size: its scale (at least 1) and the
// surface pixel of its top left corner (negative when the surface is smaller).
struct present_layout {
    int scale, x0, y0;
};
present_layout layout_for_surface(int width, int height);

// Copies the framebuffer pixels of columns left..right and rows top..bottom into
// surface, in colours (the palette in the surface's pixel format), and returns the
// part of the surface they cover (empty when none of it is on the surface).
SDL_Rect present_box(SDL_Surface* surface, const uint32_t colours[16], int left, int top, int right, int bottom);

// The framebuffer as the window shows it, kept by the device.
using shown_picture = uint8_t[screen_height][screen_width];

// Narrows the box left..right, top..bottom (a box of changed pixels) to the pixels that
// differ from shown, and brings shown up to date within it; false when none differ, as
// when a redraw has drawn the very picture the window shows.
bool take_differences(shown_picture& shown, int& left, int& top, int& right, int& bottom);
