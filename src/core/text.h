// SPDX-License-Identifier: GPL-3.0-or-later
// Bounded text helpers: every write into a fixed text buffer goes through these,
// so that nothing is ever written past a buffer's size.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Copies src into dst, cutting it to what dst holds.
template <size_t N>
void copy_text(char (&dst)[N], const char* src) {
    size_t n = 0;
    while (n < N - 1 && src[n]) ++n;
    memmove(dst, src, n);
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
