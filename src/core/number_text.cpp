// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of each character as a digit of a base up to 16; 99 for a non-digit.
struct digit_table {
    unsigned char value[256];
    constexpr digit_table() : value() {
        for (int c = 0; c < 256; ++c) value[c] = 99;
        for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<unsigned char>(c - '0');
        for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<unsigned char>(c - 'a' + 10);
        for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<unsigned char>(c - 'A' + 10);
    }
};
constexpr digit_table digits_of;

int digit_value(char c) { return digits_of.value[static_cast<unsigned char>(c)]; }

// White space as the C library's isspace knows it in the "C" locale.
const char* skip_space(const char* p) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    return p;
}

// Powers of ten that a double holds exactly.
const double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

double leading_decimal(const char* text, const char** end) {
    const char* p = skip_space(text);
    const char* start = p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    int digits = 0, fraction_digits = 0;
    uint64_t mantissa = 0;
    bool exact = true;  // the digits so far make a whole number below 2^53
    for (; is_digit(*p); ++p, ++digits) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
        exact = exact && mantissa < (uint64_t{1} << 53);
    }
    if (*p == '.') {
        for (++p; is_digit(*p); ++p, ++digits, ++fraction_digits) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
            exact = exact && mantissa < (uint64_t{1} << 53);
        }
    }
    if (digits == 0) {
        if (end) *end = text;
        return 0;
    }
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (is_digit(*q)) {
            while (is_digit(*q)) ++q;
            p = q;
            exact = false;
        }
    }
    if (end) *end = p;
    // A whole number and a power of ten that are both exact give the correctly rounded
    // quotient, as strtod does; strtod reads the others, from a copy of exactly the
    // text found so that it cannot read further than this syntax.
    if (exact && fraction_digits <= 22) {
        double value = static_cast<double>(mantissa) / exact_powers_of_ten[fraction_digits];
        return negative ? -value : value;
    }
    size_t length = static_cast<size_t>(p - start);
    char copy[64];
    if (length >= sizeof copy) return strtod(std::string(start, p).c_str(), nullptr);
    memcpy(copy, start, length);
    copy[length] = '\0';
    return strtod(copy, nullptr);
}

double leading_decimal_in(const char* text, size_t count) {
    size_t length = strnlen(text, count);
    char copy[64];
    if (length >= sizeof copy) return leading_decimal(std::string(text, length).c_str());
    memcpy(copy, text, length);
    copy[length] = '\0';
    return leading_decimal(copy);
}

int32_t leading_integer(const char* text, int base, const char** end) {
    const char* p = skip_space(text);
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (base == 0) {
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(p[2]) < 16) {
            base = 16;
            p += 2;
        } else {
            base = p[0] == '0' ? 8 : 10;
        }
    }
    const char* digits = p;
    const int64_t limit = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (int d; (d = digit_value(*p)) < base; ++p) value = value < limit ? value * base + d : limit;
    if (p == digits) {
        if (end) *end = text;
        return 0;
    }
    if (end) *end = p;
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

bool whole_decimal(const char* text, double& value) {
    const char* end = nullptr;
    double read = leading_decimal(text, &end);
    if (end == text || *end) return false;
    value = read;
    return true;
}

bool whole_integer(const char* text, int32_t& value) {
    const char* end = nullptr;
    int32_t read = leading_integer(text, 10, &end);
    if (end == text || *end) return false;
    value = read;
    return true;
}

int16_t leading_int16(const char* text) {
    int32_t value = leading_integer(text);
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(value);
}
