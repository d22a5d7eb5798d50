// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers read from the start of a text, as the data files write them: leading white
// space skipped, and 0 when no number stands there. Only plain decimal notation is
// taken (no hexadecimal, infinity or not-a-number words), and integers beyond their
// type's range are held at its ends.
#pragma once

#include <cstddef>
#include <cstdint>

// A decimal: optional sign, digits with an optional fraction, an optional exponent.
// end, when given, is set past the number, or to text when there is none.
double leading_decimal(const char* text, const char** end = nullptr);

// leading_decimal of the first count characters of text (fewer when it ends sooner).
double leading_decimal_in(const char* text, size_t count);

// A whole number: optional sign and digits. With base 0, a leading 0x makes it
// hexadecimal and a leading 0 octal, as the map list writes radii.
int32_t leading_integer(const char* text, int base = 10, const char** end = nullptr);

// A whole text as one number, as a command line or a field of its own gives it:
// leading white space and the number, nothing after it. False for an empty text or
// one with anything else in it; value is set only when true.
bool whole_decimal(const char* text, double& value);
bool whole_integer(const char* text, int32_t& value);

// leading_integer held at the ends of the 16-bit range.
int16_t leading_int16(const char* text);
