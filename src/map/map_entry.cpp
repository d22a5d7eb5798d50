// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_entry.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/number_text.h"

bool read_map_entry(const char* line, map_entry& entry) {
    if (line[0] == '*' || !strstr(line, ".map")) return false;
    std::string text = line;
    for (size_t at = 0, commas = 0; commas < 3 && (at = text.find(',', at)) != std::string::npos; ++commas)
        text[at] = ' ';
    const char* p = text.c_str();
    while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
    size_t length = 0;
    while (p[length] && !isspace(static_cast<unsigned char>(p[length]))) ++length;
    if (length == 0 || length >= sizeof entry.name) return false;
    memcpy(entry.name, p, length);
    entry.name[length] = '\0';
    p += length;

    const char* end;
    entry.lat = static_cast<float>(leading_decimal(p, &end));
    if (end == p) return false;
    p = end;
    entry.lon = static_cast<float>(leading_decimal(p, &end));
    if (end == p) return false;
    p = end;
    int32_t radius = leading_integer(p, 0, &end);
    if (end == p) return false;
    entry.radius = radius > INT16_MAX ? INT16_MAX : radius < INT16_MIN ? INT16_MIN : static_cast<int16_t>(radius);
    return true;
}
