// SPDX-License-Identifier: GPL-3.0-or-later
// The 8 x 16 PC font, read from the console-data package's PSF file.
#pragma once

#include "draw/target.h"

// Loads the font's glyphs into font; false (with a reason in reason, font left alone)
// when it cannot be read.
bool load_font(draw_font& font, char* reason, int reason_size);
