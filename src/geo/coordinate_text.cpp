// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/coordinate_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool parse_number(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

}  // namespace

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
    if (!parse_number(t, value)) return false;
    value *= sign;
    return true;
}
