// SPDX-License-Identifier: GPL-3.0-or-later
// The radio model's settings, declared once as options: the planner reads them from
// its command line and a configuration's setting lines (model=, ground=, ...), the
// viewer from the lines alone, by the same declarations, defaults and checks.
#pragma once

#include <string>
#include <vector>

#include "platform/command_line.h"
#include "radio/radio_settings.h"

// The words of the settings as read, before settle_model_settings turns them into the
// model's inputs.
struct model_words {
    std::string model;  // itm or bullington; empty: ITM over a DEM, the horizons without one
    std::string ground, polarisation, climate;
    bool permittivity_given = false, conductivity_given = false;
    std::string time_from;  // "time=90 in plan.ini" when a setting line gave it; empty: --time
};

// A setting line of a configuration: KEY=VALUE.
struct model_setting_line {
    std::string key, value;
};

// The declarations of --model, --ground, --permittivity, --conductivity,
// --polarisation, --n0, --climate, --time, --confidence, --delta-h and --fade-margin,
// bound to settings and words, each with the key of its setting line and its default:
// model, ground, permittivity, conductivity, polarisation, refractivity (for --n0: a
// key is letters and "_"), climate, time, confidence, delta_h and fade_margin.
std::vector<option_declaration> model_option_declarations(terrain_settings& settings, model_words& words);

// The setting lines of declared's keys into their targets, for the options not in
// given (those the command line gave); the last line of a key wins. source names the
// configuration in a mistake ("n0= in plan.ini"). False with the mistake.
bool read_model_setting_lines(const std::vector<option_declaration>& declared, const std::vector<std::string>& given,
                              const std::vector<model_setting_line>& lines, const std::string& source,
                              model_words& words, std::string& error);

// The model's inputs of the words: the model, the ground's class (its numbers unless
// permittivity or conductivity were given), the polarisation and the climate. False
// with a message when a fraction of time other than 50 % is asked for: the model has no
// curves of time variability.
bool settle_model_settings(model_words& words, terrain_settings& settings, std::string& error);

// The settings of a configuration's lines alone, the defaults where they say nothing:
// what the viewer judges links by. False with the mistake.
bool model_settings_of_lines(const std::vector<model_setting_line>& lines, const std::string& source,
                             terrain_settings& settings, model_words& words, std::string& error);
