// SPDX-License-Identifier: GPL-3.0-or-later
#include "coverage_options.h"

#include "terrain_options.h"

int parse_coverage_option(const std::vector<std::string>& words, size_t& i, coverage_options& options,
                          std::string& error) {
    const std::string& word = words[i];
    if (word != "--channel" && word != "--radius" && word != "--rx-height" && word != "--kml" && word != "--geotiff")
        return 0;
    if (!option_value(words, i, error)) return -1;
    const std::string& value = words[i];
    auto bad = [&](const char* expected) { return bad_option_value(word, value, expected, error); };
    double v;
    if (word == "--channel") {
        if (!option_decimal(value, 1, 100000, options.channel_mhz)) return bad("a channel in MHz such as 145.01");
        options.channel = value;
    } else if (word == "--radius") {
        if (!option_decimal(value, 0.01, 1000, options.radius_miles)) return bad("miles such as 18.6 (0.01 to 1000)");
        options.radius_given = true;
    } else if (word == "--rx-height") {
        if (!option_decimal(value, 0, 32767, v) || v != static_cast<int>(v)) return bad("whole feet from 0 to 32767");
        options.rx_height_ft = static_cast<int>(v);
        options.rx_given = true;
    } else if (value.empty()) {
        return bad("a file name");
    } else {
        (word == "--kml" ? options.kml : options.geotiff) = value;
    }
    return 1;
}

std::string coverage_usage_error(const std::string& command, const coverage_options& options) {
    if (command != "coverage") {
        if (!options.channel.empty() || options.radius_given || options.rx_given || !options.kml.empty() ||
            !options.geotiff.empty())
            return "--channel, --radius, --rx-height, --kml and --geotiff belong to coverage (see --help)";
        return "";
    }
    if (options.site.empty() && options.channel.empty())
        return "coverage needs a SITE (an alias of the list or a LOCATION) or --channel MHZ";
    if (!options.site.empty() && !options.channel.empty())
        return "coverage takes a SITE or --channel MHZ, not both";
    return "";
}
