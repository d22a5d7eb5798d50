// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <cctype>
#include <cmath>

#include "core/number_text.h"
#include "platform/command_line.h"

namespace {

bool is_command(const std::string& word) {
    return word == "lint" || word == "clashes" || word == "links" || word == "channel" || word == "export" ||
           word == "coverage" || takes_two_sites(word);
}

bool whole_number(const std::string& text, long low, long high, int& value) {
    int32_t v;
    if (!whole_integer(text.c_str(), v) || text[0] == ' ' || v < low || v > high) return false;
    value = v;
    return true;
}

}  // namespace

bool parse_check_options(const std::vector<std::string>& words, check_options& options, std::string& error) {
    static const char* const valued[] = {"--list",     "--config",  "--format", "--height",
                                         "--channels", "--spacing", "--output", "--png",
                                         "--centre",   "--zoom",    "--map"};
    for (size_t i = 0; i < words.size();) {
        const std::string& word = words[i];
        // A LOCATION may begin with a minus sign: a latitude south of the equator.
        bool wants_location = (options.command == "channel" && options.location.empty()) ||
                              (takes_two_sites(options.command) && options.terrain.b.empty()) ||
                              (options.command == "coverage" && options.coverage.site.empty());
        bool location_word = wants_location && word.size() > 1 && word[0] == '-' &&
                             (isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
        bool is_option = word.size() > 1 && word[0] == '-' && !location_word;
        if (is_option) {
            int taken = parse_terrain_option(words, i, options.terrain, error);
            if (taken < 0) return false;
            if (taken) {
                ++i;
                continue;
            }
            taken = parse_coverage_option(words, i, options.coverage, error);
            if (taken < 0) return false;
            if (taken) {
                ++i;
                continue;
            }
        }
        std::string value;
        command_word kind = read_command_word(words, i, is_option, valued, value, error);
        if (kind == word_help) {
            options.help = true;
            return true;
        }
        if (kind == word_version) {
            options.version = true;
            return true;
        }
        if (kind == word_mistake) return false;
        if (kind == word_option) {
            if (word == "--list") {
                options.list = value;
            } else if (word == "--config") {
                options.config = value;
            } else if (word == "--format") {
                options.format = value;
            } else if (word == "--height") {
                if (!whole_number(value, 0, 32767, options.height_ft)) {
                    error = "bad value \"" + value + "\" for --height: expected whole feet from 0 to 32767";
                    return false;
                }
                options.height_given = true;
            } else if (word == "--channels") {
                options.channels = value;
            } else if (word == "--spacing") {
                if (!whole_decimal(value.c_str(), options.spacing_khz) ||
                    !(options.spacing_khz > 0 && options.spacing_khz <= 1000)) {
                    error = "bad value \"" + value + "\" for --spacing: expected kHz such as 10 or 12.5";
                    return false;
                }
                options.spacing_given = true;
            } else if (word == "--output") {
                if (value.empty()) {
                    error = "--output needs a file name (- for the standard output)";
                    return false;
                }
                options.output = value;
            } else if (word == "--centre") {
                options.centre = value;
            } else if (word == "--zoom") {
                double zoom = 0;
                int exponent = 0;
                bool power_of_two = whole_decimal(value.c_str(), zoom) && zoom > 0 && std::frexp(zoom, &exponent) == 0.5;
                if (!power_of_two || zoom < 0.25 || zoom > 8) {
                    error = "bad value \"" + value + "\" for --zoom: expected 0.25, 0.5, 1, 2, 4 or 8";
                    return false;
                }
                options.zoom = zoom;
            } else if (word == "--map") {
                options.map = value;
            } else {
                if (value.empty()) {
                    error = "--png needs a file name";
                    return false;
                }
                options.png = value;
            }
            continue;
        }
        if (options.command.empty()) {
            if (!is_command(word)) {
                error = "unknown command \"" + word + "\": expected lint, clashes, links, channel, profile, relay, coverage or export (see --help)";
                return false;
            }
            options.command = word;
        } else if (options.command == "channel" && options.location.empty()) {
            options.location = word;
        } else if (options.command == "coverage" && options.coverage.site.empty()) {
            options.coverage.site = word;
        } else if (!takes_two_sites(options.command) || !take_site(word, options.terrain)) {
            error = "unexpected word \"" + word + "\" after " + options.command + " (see --help)";
            return false;
        }
    }
    if (options.command.empty()) {
        error = "no command: expected lint, clashes, links, channel, profile, relay, coverage or export (see --help)";
        return false;
    }
    if (options.command == "channel" && options.location.empty()) {
        error = "channel needs a LOCATION: a grid square (FN42ab), LAT,LON (42.36,71.06) or home";
        return false;
    }
    const std::string& format = options.format;
    bool exporting = options.command == "export";
    if (!format.empty() && !(exporting ? format == "geojson" || format == "kml" || format == "csv" || format == "html"
                                       : format == "text" || format == "csv" || format == "json")) {
        error = "bad value \"" + format + "\" for --format: expected " +
                (exporting ? "geojson, kml, csv or html" : "text, csv or json");
        return false;
    }
    if (!options.output.empty() && !exporting) {
        error = "--output belongs to export (see --help)";
        return false;
    }
    if (options.png.empty() && (!options.centre.empty() || options.zoom || !options.map.empty())) {
        error = "--centre, --zoom and --map belong to --png (see --help)";
        return false;
    }
    if (!options.png.empty() && options.command != "clashes" && options.command != "links" &&
        options.command != "coverage" && !takes_two_sites(options.command)) {
        error = "--png belongs to clashes, links, profile, relay and coverage (see --help)";
        return false;
    }
    error = terrain_usage_error(options.command, options.terrain);
    if (error.empty()) error = coverage_usage_error(options.command, options.coverage);
    return error.empty();
}
