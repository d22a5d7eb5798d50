// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437, the character set of every text the program shows or writes.
#pragma once

#include <cstdint>
#include <string>

// The Unicode code point of a code page 437 byte, as the PC font draws it.
uint32_t cp437_to_unicode(uint8_t ch);

// Appends the UTF-8 form of a code page 437 byte.
void append_utf8(std::string& out, uint8_t ch);

// The code page 437 byte for a Unicode code point; 0 when it has none.
uint8_t unicode_to_cp437(uint32_t code);
