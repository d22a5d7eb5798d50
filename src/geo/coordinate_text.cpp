// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/coordinate_text.h"

#include <cctype>
#include <cmath>

#include "core/number_text.h"
#include "core/text.h"

bool parse_coordinate(const std::string& text, bool longitude, double& value) {
    std::string t = trim(text);
    double sign = 1;
    if (!t.empty()) {
        char h = static_cast<char>(toupper(static_cast<unsigned char>(t.back())));
        const char* letters = longitude ? "WE" : "NS";
        if (h == letters[0] || h == letters[1]) {
            sign = h == letters[0] ? 1 : -1;
            t = trim(t.substr(0, t.size() - 1));
        }
    }
    if (!whole_decimal(t.c_str(), value) || !std::isfinite(value)) return false;
    value *= sign;
    return true;
}

bool parse_lat_lon(const std::string& text, double& lat, double& lon) {
    size_t comma = text.find(',');
    return comma != std::string::npos && parse_coordinate(text.substr(0, comma), false, lat) &&
           parse_coordinate(text.substr(comma + 1), true, lon);
}
