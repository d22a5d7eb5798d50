// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/number_text.h"

namespace {

TEST(number_text, decimals_are_read_as_far_as_their_syntax_goes) {
    struct {
        const char* text;
        double value;
        size_t length;  // characters taken, 0 when there is no number
    } cases[] = {
        {"43.0", 43.0, 4},       {"  -71.5 ,", -71.5, 7}, {"+.5", 0.5, 3},     {"-.25x", -0.25, 4},
        {"7.", 7.0, 2},          {"1e3", 1000.0, 3},      {"2.5E-1", 0.25, 6}, {"1e", 1.0, 1},
        {"1e+", 1.0, 1},         {"0x10", 0.0, 1},        {"inf", 0.0, 0},     {"nan", 0.0, 0},
        {".", 0.0, 0},           {"-", 0.0, 0},           {"", 0.0, 0},        {"\t\r\n 9", 9.0, 5},
        {"12345678901234567890", 12345678901234567890.0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* end = nullptr;
        EXPECT_DOUBLE_EQ(leading_decimal(c.text, &end), c.value);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.length);
    }
}

TEST(number_text, a_decimal_within_a_count_stops_there) {
    // As a "<DDMM.MM/DDDMM.MM>" location is read: the degrees are the first two or
    // three characters.
    struct {
        const char* text;
        size_t count;
        double value;
    } cases[] = {
        {"4236.84/07039.79>", 2, 42}, {"07039.79>", 3, 70}, {"4", 2, 4},     {"1.5e3", 3, 1.5},
        {"1.5e3", 5, 1500},           {"", 3, 0},           {"-7x", 3, -7},  {" 12", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(leading_decimal_in(c.text, c.count), c.value);
    }
    std::string long_number(100, '1');
    EXPECT_DOUBLE_EQ(leading_decimal_in(long_number.c_str(), 80), leading_decimal(long_number.substr(0, 80).c_str()));
}

TEST(number_text, decimals_round_as_the_c_library_rounds_them) {
    // the fast path for short decimals must give exactly what strtod gives
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i) {
        char text[64];
        int whole = static_cast<int>(next() % 400) - 200;
        int fraction_digits = static_cast<int>(next() % 19);  // up to 21 digits: past 2^53
        uint64_t fraction = (static_cast<uint64_t>(next()) << 32 | next()) % 1000000000000000000ull;
        snprintf(text, sizeof text, "%d.%0*llu", whole, fraction_digits, static_cast<unsigned long long>(fraction));
        text[snprintf(nullptr, 0, "%d.", whole) + fraction_digits] = '\0';
        ASSERT_EQ(leading_decimal(text), strtod(text, nullptr)) << text;
        ASSERT_EQ(static_cast<float>(leading_decimal(text)), strtof(text, nullptr)) << text;
    }
}

TEST(number_text, integers_take_digits_and_hold_at_the_ends_of_their_range) {
    struct {
        const char* text;
        int base;
        int32_t value;
        size_t length;
    } cases[] = {
        {"200", 10, 200, 3},       {" -12,5", 10, -12, 4},      {"+7", 10, 7, 2},
        {"11 ,", 10, 11, 2},       {"x", 10, 0, 0},             {"99999999999", 10, INT32_MAX, 11},
        {"-99999999999", 10, INT32_MIN, 12}, {"-2147483648", 10, INT32_MIN, 11},
        {"0x50", 0, 80, 4},        {"0X1f", 0, 31, 4},          {"010", 0, 8, 3},
        {"09", 0, 0, 1},           {"0x", 0, 0, 1},             {"80", 0, 80, 2},
        {"0x50", 10, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* end = nullptr;
        EXPECT_EQ(leading_integer(c.text, c.base, &end), c.value);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.length);
    }
    EXPECT_EQ(leading_int16("40000"), INT16_MAX);
    EXPECT_EQ(leading_int16("-40000"), INT16_MIN);
    EXPECT_EQ(leading_int16("-123"), -123);
}

// A command line's or a field's whole text: leading white space, then nothing but the
// number; the value is left alone when the text is no number.
TEST(number_text, a_whole_text_is_one_number_or_none) {
    struct {
        const char* text;
        bool is_number;
        double value;
    } cases[] = {
        {"12", true, 12},     {" +12", true, 12},  {"\t-3", true, -3}, {"012", true, 12}, {"2.5", true, 2.5},
        {"1e3", true, 1000},  {"12 ", false, 0},   {"", false, 0},     {" ", false, 0},   {"-", false, 0},
        {"12x", false, 0},    {"0x10", false, 0},  {"inf", false, 0},  {"nan", false, 0}, {"1e", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double decimal = -7;
        EXPECT_EQ(whole_decimal(c.text, decimal), c.is_number);
        EXPECT_EQ(decimal, c.is_number ? c.value : -7);
        int32_t integer = -7;
        bool whole = c.is_number && c.value == static_cast<int32_t>(c.value) && !strchr(c.text, '.') && !strchr(c.text, 'e');
        EXPECT_EQ(whole_integer(c.text, integer), whole);
        EXPECT_EQ(integer, whole ? static_cast<int32_t>(c.value) : -7);
    }
}

}  // namespace
