// SPDX-License-Identifier: GPL-3.0-or-later
// Bounded text helpers: every write into a fixed text buffer goes through these,
// so that nothing is ever written past a buffer's size; and the trimming of a text.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

// Copies src into dst, cutting it to what dst holds.
template <size_t N>
void copy_text(char (&dst)[N], const char* src) {
    size_t n = 0;
    while (n < N - 1 && src[n]) ++n;
    memmove(dst, src, n);
    dst[n] = '\0';
}

// Copies the characters of src into dst, cutting them to what dst holds.
template <size_t N>
void copy_text(char (&dst)[N], std::string_view src) {
    size_t n = src.size() < N - 1 ? src.size() : N - 1;
    memmove(dst, src.data(), n);
    dst[n] = '\0';
}

// Appends src to dst, cutting it to what dst holds.
template <size_t N>
void append_text(char (&dst)[N], const char* src) {
    size_t used = strnlen(dst, N - 1);
    size_t n = 0;
    while (n < N - 1 - used && src[n]) ++n;
    memmove(dst + used, src, n);
    dst[used + n] = '\0';
}

// printf into dst, cut to what dst holds.
template <size_t N>
__attribute__((format(printf, 2, 3))) void format_text(char (&dst)[N], const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(dst, N, format, args);
    va_end(args);
}

inline bool contains(const char* text, const char* part) { return strstr(text, part) != nullptr; }

// The text without the blanks, tabs and carriage returns at its ends.
inline std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}
