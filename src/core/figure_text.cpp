// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/figure_text.h"

#include <charconv>
#include <cstdio>

std::string miles_text(double miles) {
    // As printf's "%.2f" writes it (both round the exact value), several times faster.
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, miles, std::chars_format::fixed, 2);
    if (written.ec == std::errc()) return std::string(text, written.ptr);
    std::string long_text(snprintf(nullptr, 0, "%.2f", miles) + 1, '\0');
    long_text.resize(snprintf(long_text.data(), long_text.size(), "%.2f", miles));
    return long_text;
}

std::string fixed(double value, int decimals) {
    char text[48];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
