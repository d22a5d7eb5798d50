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

// An angle of a degrees-and-minutes location: the leading number of the first count
// characters of degrees, and minutes, which take the sign of the degrees, so that
// "-05" with 07.2 minutes is 5 degrees 7.2 minutes east (a negative longitude). The
// degrees are held in single precision before the minutes are added.
double degrees_and_minutes_value(const char* degrees, size_t count, double minutes);
