// SPDX-License-Identifier: GPL-3.0-or-later
// A target's picture as a PNG file's bytes, in memory: 8-bit palette of the 16 PC
// colours, one palette index a pixel, each colour opaque or with an alpha of its own;
// or a picture in true colour.
#pragma once

#include <cstdint>
#include <string>

#include "draw/target.h"

// The PNG of the target's pixels, in bytes, with alpha (when given) the opacity of each
// of the 16 colours, 0 transparent to 255 opaque; false (bytes empty) when it cannot be
// made.
bool encode_png(const draw_target& t, std::string& bytes, const uint8_t* alpha = nullptr);

// The PNG of a picture in true colour: height rows of width pixels, each 0xRRGGBB;
// false (bytes empty) when it cannot be made.
bool encode_png_rgb(int width, int height, const uint32_t* pixels, std::string& bytes);
