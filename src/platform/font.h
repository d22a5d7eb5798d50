// The 8 x 16 PC font, read from the console-data package's PSF file.
#pragma once

#include <cstdint>

// Loads the font; false (with a reason in reason) when it cannot be read.
bool load_font(char* reason, int reason_size);

// The 16 rows of the glyph for a code page 437 byte, most significant bit leftmost.
const uint8_t* glyph_rows(uint8_t ch);
