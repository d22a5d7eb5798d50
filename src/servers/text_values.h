// Numbers read from the texts of the server list, as the C library's conversions
// read them but decimal only: leading white space, a sign, digits, a point and an
// exponent, up to the first other character. A text without a number gives 0.
#pragma once

#include <cstddef>

// The leading decimal number of text.
double text_value(const char* text);

// The leading decimal number of the first count characters of text (fewer when the
// text ends sooner).
double text_value_of(const char* text, size_t count);

// The leading whole number of text (white space, a sign, digits), held within the
// range of a 16-bit integer.
int text_integer16(const char* text);
