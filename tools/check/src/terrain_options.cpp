// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain_options.h"

#include "core/number_text.h"

bool option_decimal(const std::string& text, double low, double high, double& value) {
    const char* end = nullptr;
    double v = leading_decimal(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end || text[0] == ' ' || !(v >= low && v <= high)) return false;
    value = v;
    return true;
}

bool option_value(const std::vector<std::string>& words, size_t& i, std::string& error) {
    if (i + 1 >= words.size()) {
        error = words[i] + " needs a value (see --help)";
        return false;
    }
    ++i;
    return true;
}

int bad_option_value(const std::string& word, const std::string& value, const char* expected, std::string& error) {
    error = "bad value \"" + value + "\" for " + word + ": expected " + expected;
    return -1;
}

namespace {

bool feet(const std::string& text, int& value) {
    double v;
    if (!option_decimal(text, 0, 32767, v) || v != static_cast<int>(v)) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

int parse_terrain_option(const std::vector<std::string>& words, size_t& i, terrain_options& options,
                         std::string& error) {
    static const char* const names[] = {"--dem",  "--k",           "--freq",     "--power",    "--gain",
                                        "--loss", "--sensitivity", "--height-a", "--height-b", "--count"};
    const std::string& word = words[i];
    bool known = false;
    for (const char* name : names) known = known || word == name;
    if (!known) return 0;
    if (!option_value(words, i, error)) return -1;
    const std::string& value = words[i];
    auto bad = [&](const char* expected) { return bad_option_value(word, value, expected, error); };
    terrain_settings& s = options.settings;
    if (word == "--dem") {
        if (value.empty()) return bad("a raster file or a directory of rasters");
        options.dems.push_back(value);
    } else if (word == "--k") {
        if (!option_decimal(value, 0.1, 100, s.k)) return bad("an effective Earth radius factor such as 1.33 (0.1 to 100)");
    } else if (word == "--freq") {
        if (!option_decimal(value, 1, 100000, s.frequency_mhz)) return bad("MHz such as 145.05");
    } else if (word == "--power") {
        if (!option_decimal(value, 0.001, 1e6, s.budget.power_w)) return bad("watts such as 25");
    } else if (word == "--gain") {
        if (!option_decimal(value, -50, 60, s.budget.gain_dbi)) return bad("dBi such as 6 (-50 to 60)");
    } else if (word == "--loss") {
        if (!option_decimal(value, 0, 100, s.budget.cable_db)) return bad("dB such as 2 (0 to 100)");
    } else if (word == "--sensitivity") {
        if (!option_decimal(value, -200, 0, s.budget.sensitivity_dbm)) return bad("dBm such as -117 (-200 to 0)");
    } else if (word == "--height-a") {
        if (!feet(value, options.height_a_ft)) return bad("whole feet from 0 to 32767");
    } else if (word == "--height-b") {
        if (!feet(value, options.height_b_ft)) return bad("whole feet from 0 to 32767");
    } else {
        double count;
        if (!option_decimal(value, 1, 1000, count) || count != static_cast<int>(count))
            return bad("a whole number from 1 to 1000");
        options.count = static_cast<int>(count);
    }
    return 1;
}

bool takes_two_sites(const std::string& command) { return command == "profile" || command == "relay"; }

bool take_site(const std::string& word, terrain_options& options) {
    std::string& site = options.a.empty() ? options.a : options.b;
    if (!options.b.empty()) return false;
    site = word;
    return true;
}

std::string terrain_usage_error(const std::string& command, const terrain_options& options) {
    if (takes_two_sites(command) && options.b.empty())
        return command + " needs two sites A and B: aliases of the list or LOCATIONs";
    if ((options.height_a_ft >= 0 || options.height_b_ft >= 0) && command != "profile")
        return "--height-a and --height-b belong to profile (see --help)";
    if (options.count != 5 && command != "relay") return "--count belongs to relay (see --help)";
    return "";
}
