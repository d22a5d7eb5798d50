#include "servers/text_values.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of text[0 .. count), 0 when there is none.
size_t number_length(const char* text, size_t count) {
    size_t i = 0;
    while (i < count && text[i] && isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < count && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < count && is_digit(text[i])) ++i, ++digits;
    if (i < count && text[i] == '.') {
        ++i;
        while (i < count && is_digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < count && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < count && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < count && is_digit(text[e])) {
            while (e < count && is_digit(text[e])) ++e;
            i = e;
        }
    }
    return i;
}

}  // namespace

double text_value_of(const char* text, size_t count) {
    size_t length = number_length(text, count);
    if (length == 0) return 0;
    return strtod(std::string(text, length).c_str(), nullptr);
}

double text_value(const char* text) { return text_value_of(text, std::string::npos); }

double degrees_and_minutes_value(const char* degrees, size_t count, double minutes) {
    double whole = static_cast<float>(text_value_of(degrees, count));
    size_t i = 0;
    while (i < count && degrees[i] && isspace(static_cast<unsigned char>(degrees[i]))) ++i;
    bool negative = i < count && degrees[i] == '-';
    return negative ? whole - minutes / 60 : whole + minutes / 60;
}

int text_integer16(const char* text) {
    long value = strtol(text, nullptr, 10);
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<int>(value);
}
