// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/model_settings.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const models[] = {"itm", "bullington"};
const char* const polarisations[] = {"vertical", "horizontal"};

// The ground's classes and their constants, NTIA Report 82-100, Table 3.
struct ground_class {
    const char* name;
    double permittivity, conductivity;
};
// A class's numbers stand here and its name again in ground_names, the words the option offers, so
// a new class goes in both: one listed only there would match no row in settle_model_settings and
// leave the numbers as they were.
const ground_class grounds[] = {
    {"average", 15, 0.005}, {"poor", 4, 0.001}, {"good", 25, 0.020}, {"fresh-water", 81, 0.010}, {"sea", 81, 5.0}};
const char* const ground_names[] = {"average", "poor", "good", "fresh-water", "sea"};

// The radio climates by their number less one.
const char* const climate_names[] = {"equatorial",   "continental-subtropical", "maritime-subtropical",
                                     "desert",       "continental-temperate",   "maritime-temperate-land",
                                     "maritime-temperate-sea"};

// A percentage as it was likely written: 90, 99.5.
std::string percent_text(double value) {
    char text[40];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// Nothing is stored here: the declarations carry the addresses of members of s and w, through
// which the values are stored later. Both records must outlive the returned vector and stay where
// they are.
std::vector<option_declaration> model_option_declarations(terrain_settings& s, model_words& w) {
    // The fallbacks come from freshly built records, not from s, so a caller's changed settings do
    // not shift the defaults: --n0 falls back to 301 even when s.itm.n0 holds 320.
    const radio_budget budget;
    const itm_inputs itm;
    return {
        {.name = "--fade-margin", .value_name = "DB", .kind = option_db,
         .help = "the margin a link keeps to be said to work (default 10)", .low = 0, .high = 100,
         .fallback = budget.fade_margin_db, .has_fallback = true, .example = "10", .setting = "fade_margin",
         .number_value = &s.budget.fade_margin_db},
        {.name = "--model", .value_name = "M", .kind = option_word,
         .help = "the model of the loss: itm (default over a DEM; without one,\n"
                 "its area mode) or bullington (over a DEM)",
         .words = models, .setting = "model", .text_value = &w.model},
        {.name = "--ground", .value_name = "G", .kind = option_word,
         .help = "ITM: the ground, average (default), poor, good, fresh-water or sea",
         .words = ground_names, .setting = "ground", .text_value = &w.ground},
        {.name = "--permittivity", .value_name = "E", .kind = option_number,
         .help = "ITM: the ground's relative permittivity (default 15)", .low = 1, .high = 100,
         .fallback = itm.permittivity, .has_fallback = true, .unit = "a relative permittivity", .example = "15",
         .setting = "permittivity", .number_value = &s.itm.permittivity, .given = &w.permittivity_given},
        {.name = "--conductivity", .value_name = "S", .kind = option_number,
         .help = "ITM: the ground's conductivity in S/m (default 0.005)", .low = 0, .high = 100,
         .fallback = itm.conductivity, .has_fallback = true, .unit = "siemens per metre", .example = "0.005",
         .setting = "conductivity", .number_value = &s.itm.conductivity, .given = &w.conductivity_given},
        {.name = "--polarisation", .value_name = "P", .kind = option_word,
         .help = "ITM: vertical (default) or horizontal", .words = polarisations, .setting = "polarisation",
         .text_value = &w.polarisation},
        {.name = "--n0", .value_name = "N", .kind = option_number,
         .help = "ITM: the surface refractivity at sea level (default 301)", .low = 250, .high = 400,
         .fallback = itm.n0, .has_fallback = true, .unit = "N-units", .example = "301", .setting = "refractivity",
         .number_value = &s.itm.n0},
        {.name = "--climate", .value_name = "NAME", .kind = option_word,
         .help = "ITM: the radio climate, continental-temperate (default),\n"
                 "equatorial, continental-subtropical, maritime-subtropical,\n"
                 "desert, maritime-temperate-land or maritime-temperate-sea",
         .words = climate_names, .setting = "climate", .text_value = &w.climate},
        {.name = "--time", .value_name = "PCT", .kind = option_percent,
         .help = "ITM: the fraction of time the loss is not exceeded; only the\n"
                 "median, 50 (the default), is known to the model",
         .low = 0.1, .high = 99.9, .fallback = itm.time_pct, .has_fallback = true, .example = "50",
         .setting = "time", .number_value = &s.itm.time_pct},
        {.name = "--confidence", .value_name = "PCT", .kind = option_percent,
         .help = "ITM: the fraction of situations (default 50)", .low = 0.1, .high = 99.9,
         .fallback = itm.confidence_pct, .has_fallback = true, .example = "90", .setting = "confidence",
         .number_value = &s.itm.confidence_pct},
        {.name = "--delta-h", .value_name = "M", .kind = option_number,
         .help = "ITM without a DEM: the terrain irregularity in metres\n"
                 "(default 90, average terrain)",
         .low = 0, .high = 5000, .fallback = itm.delta_h_m, .has_fallback = true, .unit = "metres", .example = "90",
         .setting = "delta_h", .number_value = &s.itm.delta_h_m},
    };
}

// Goes through the declarations rather than the lines, so a key that no declaration carries is
// passed over, and of several mistakes the one reported is the first in declaration order. Values
// stored before a mistake stay stored.
bool read_model_setting_lines(const std::vector<option_declaration>& declared, const std::vector<std::string>& given,
                              const std::vector<model_setting_line>& lines, const std::string& source,
                              model_words& words, std::string& error) {
    for (option_declaration option : declared) {
        if (!option.setting || std::find(given.begin(), given.end(), option.name) != given.end()) continue;
        const model_setting_line* last = nullptr;
        // The scan runs to the end so that a later line replaces an earlier one: after time=90 and
        // then time=50 only the 50 is read, and the 90 raises no mistake.
        for (const model_setting_line& line : lines)
            if (line.key == option.setting) last = &line;
        if (!last) continue;
        // This string must outlive the call below, as the copied option's name points into it. For
        // --n0 and the source plan.ini a mistake is reported against "refractivity= in plan.ini".
        std::string name = std::string(option.setting) + "= in " + source;
        option.name = name.c_str();
        if (!read_option_value(option, last->value, error)) return false;
        // settle_model_settings judges the time only after the lines are read, so the line's
        // wording is kept here for its message.
        if (std::string(option.setting) == "time") words.time_from = "time=" + last->value + " in " + source;
    }
    return true;
}

// Runs once the command line and the lines have been read, for it needs the final words and the
// given flags. The time is checked last, so the other inputs are already set when it returns
// false.
bool settle_model_settings(model_words& w, terrain_settings& s, std::string& error) {
    itm_inputs& itm = s.itm;
    s.model = w.model == "bullington" ? model_bullington : model_itm;
    for (const ground_class& g : grounds)
        if (w.ground == g.name) {
            // A number given by itself beats the class, whichever came first: ground=sea with
            // permittivity=70 ends with 70 and the sea's conductivity of 5.0. An empty ground word
            // matches no class and keeps both numbers.
            if (!w.permittivity_given) itm.permittivity = g.permittivity;
            if (!w.conductivity_given) itm.conductivity = g.conductivity;
        }
    itm.polarisation = w.polarisation == "horizontal" ? itm_horizontal : itm_vertical;
    // The climates are numbered from 1 in the order of climate_names, so desert at index 3 becomes
    // 4. The bound 7 is the array's length and must follow it.
    for (int c = 0; c < 7; ++c)
        if (w.climate == climate_names[c]) itm.climate = static_cast<itm_climate>(c + 1);
    if (itm.time_pct != 50) {
        error = (w.time_from.empty() ? "--time " + percent_text(itm.time_pct) : w.time_from) +
                ": the answers are for 50 % of the time only: the model has no curves of the climates' "
                "variability in time (V_med, sigma_T), which its published description takes from NBS "
                "Technical Note 101 without giving them";
        return false;
    }
    return true;
}

bool model_settings_of_lines(const std::vector<model_setting_line>& lines, const std::string& source,
                             terrain_settings& settings, model_words& words, std::string& error) {
    words = {};
    std::vector<option_declaration> declared = model_option_declarations(settings, words);
    for (const option_declaration& option : declared) {
        // Reading touches just the keys that have a line, so the numbers are put back to their
        // defaults first; settings used again would otherwise keep, say, an earlier refractivity.
        if (option.number_value && option.has_fallback) *option.number_value = option.fallback;
        if (option.text_value) option.text_value->clear();
    }
    // The empty list means no option counts as given on a command line. Settling runs only when
    // the lines were read without a mistake.
    return read_model_setting_lines(declared, {}, lines, source, words, error) &&
           settle_model_settings(words, settings, error);
}
