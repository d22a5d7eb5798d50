// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/location.h"

#include <cmath>
#include <cstring>

#include "core/number_text.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One part of the degrees-and-minutes form and the texts of what can be wrong with it.
struct angle_part {
    int degree_places;  // places of whole degrees in the program's fixed form, a sign counting as one
    char end;           // the character that must follow the part
    double limit;       // the largest magnitude a position has
    const char* not_a_number;
    const char* too_short;
    const char* too_far;
};

const angle_part latitude = {
    2, '/', 90,
    "the latitude after \"<\" is not a number of degrees and minutes followed by \"/\"",
    "the latitude needs two places of degrees (a sign counting as one) before its two digits of minutes, "
    "as in 4221.5 or -3352.0",
    "a latitude beyond 90 degrees",
};

const angle_part longitude = {
    3, '>', 360,
    "the longitude after \"/\" is not a number of degrees and minutes followed by \">\"",
    "the longitude needs three places of degrees (a sign counting as one) before its two digits of minutes, "
    "as in 07105.5 or -0507.3",
    "a longitude beyond 360 degrees",
};

const char* const minutes_too_many = "minutes of 60 or more";
const char* const grid_off_earth = "the grid square after \"[\" is not two letters A-R, two digits and two letters A-X";

// Reads the part at text into degrees, the minutes added with the sign of the degrees.
// The result is the problem, or nullptr; next is set past the part's end character.
const char* read_angle(const char* text, const angle_part& part, double& degrees, const char*& next) {
    const char* p = text;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* digits = p;
    while (is_digit(*p)) ++p;
    long digit_count = p - digits;
    long places = p - text;  // before the point
    bool point = *p == '.';
    if (point)
        for (++p; is_digit(*p);) ++p;
    if (digit_count == 0 || *p != part.end) return part.not_a_number;
    next = p + 1;
    if (!point && places == part.degree_places) {
        // The fixed form without minutes: whole degrees.
        degrees = static_cast<float>(leading_decimal_in(text, static_cast<size_t>(places)));
    } else {
        if (places < part.degree_places + 2) return part.too_short;
        double whole = static_cast<float>(leading_decimal_in(text, static_cast<size_t>(places - 2)));
        double minutes = leading_decimal(digits + digit_count - 2);
        if (minutes >= 60) return minutes_too_many;
        degrees = negative ? whole - minutes / 60 : whole + minutes / 60;
    }
    if (std::fabs(static_cast<float>(degrees)) > part.limit) return part.too_far;
    return nullptr;
}

}  // namespace

location_reading read_degrees_location(const char* field) {
    location_reading reading;
    const char* angle = strchr(field, '<');
    if (!angle) return reading;
    reading.form = location_degrees;
    double lat = 0, lon = 0;
    const char* next = nullptr;
    reading.problem = read_angle(angle + 1, latitude, lat, next);
    if (!reading.problem) reading.problem = read_angle(next, longitude, lon, next);
    if (reading.problem) return reading;
    reading.placed = true;
    reading.at = {static_cast<float>(lat), static_cast<float>(lon)};
    return reading;
}

location_reading read_location(const char* field) {
    const char* bracket = strchr(field, '[');
    if (!bracket) return read_degrees_location(field);
    location_reading reading;
    reading.form = location_grid;
    bool six = strnlen(bracket + 1, 6) == 6;
    if (!six || !valid_grid_square(bracket + 1)) reading.problem = grid_off_earth;
    if (!six) return reading;
    reading.placed = true;
    reading.at = grid_centre(bracket + 1);
    return reading;
}
