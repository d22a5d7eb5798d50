// SPDX-License-Identifier: GPL-3.0-or-later
// The planner's options for the terrain: the DEMs, the model's factor and frequency,
// the budget, the heights of profile and relay, and their two sites.
#pragma once

#include <string>
#include <vector>

#include "radio/terrain_path.h"

struct terrain_options {
    std::vector<std::string> dems;           // --dem, in the order given
    terrain_settings settings;               // --k, --freq and the budget
    int height_a_ft = -1, height_b_ft = -1;  // profile's --height-a, --height-b; -1: the record's
    int count = 5;                           // relay --count
    std::string a, b;                        // profile's and relay's sites
};

// A command-line word that is one decimal number from low to high, nothing before or
// after it; value is set only when true.
bool option_decimal(const std::string& text, double low, double high, double& value);

// Moves i onto the value after the option words[i]; false, with the usage mistake in
// error, when none follows.
bool option_value(const std::vector<std::string>& words, size_t& i, std::string& error);

// Says in error that value is no good for the option word and what is expected; -1,
// the parsers' answer for a mistake.
int bad_option_value(const std::string& word, const std::string& value, const char* expected, std::string& error);

// Takes the option words[i] (and its value, moving i past it) when it is one of the
// terrain's: 1 when taken, 0 when it is not one of them, -1 with a message when its
// value is bad.
int parse_terrain_option(const std::vector<std::string>& words, size_t& i, terrain_options& options,
                         std::string& error);

// The commands that take two sites A and B.
bool takes_two_sites(const std::string& command);

// Takes a site word of profile or relay; false when both are there already.
bool take_site(const std::string& word, terrain_options& options);

// What is missing or misplaced in the terrain options of a command; empty when none.
std::string terrain_usage_error(const std::string& command, const terrain_options& options);
