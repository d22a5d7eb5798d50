// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <cmath>
#include <sstream>

#include "core/number_text.h"
#include "platform/command_line.h"
#include "geo/coordinate_text.h"

const char* const usage_text = R"(Usage: packetplan-mkmap --centre LAT,LON --radius MILES [--scale N | --fit WxH]
                        --output NAME.map [layers] [--places FILE]... [options]

Writes a map file for packetplan: the header, coloured polylines within the
program's 4000 points and place names sized to appear as one zooms in.
Latitudes are north and longitudes west positive, as in the program's files;
a hemisphere letter may follow a number (42.36N, 71.06W, 2.35E).

Where and how large:
  --centre LAT,LON     centre of the map (--center too), 85S to 85N
  --radius MILES       the map covers the points within this many miles
                       (1 to 6000)
  --scale N            map pixels per degree, on both axes
  --fit WxH            the largest scale at which the whole circle fits a screen
                       of W x H pixels (the default: 640x480)
  --output NAME.map    the map file to write (-o too)

Layers, each left out unless its source is given (colour in brackets):
  --coast FILE         coast and lakes (11): GSHHG binned_GSHHS_*.nc, or the
                       outline of a TopoJSON land or nation object
  --rivers FILE        rivers (9): GSHHG binned_river_*.nc
  --counties FILE      county lines (8): TopoJSON counties (us-atlas), without
                       the lines that are state lines
  --states FILE        state lines (14): TopoJSON states, or GSHHG
                       binned_border_*.nc (level 2, the Americas)
  --borders FILE       national borders (12): GSHHG binned_border_*.nc, or
                       TopoJSON countries (world-atlas)
  A TopoJSON file may be followed by #OBJECT to name the object to use.
  --colour LAYER=N     draws the layer in palette colour N, 0-15 (--color too)
  --levels LAYER=A-B   the GSHHG levels to take: coast 1-3 (1 shore, 2 lakes,
                       3 islands in lakes, 4 ponds), rivers 0-2 (0 river-lakes,
                       1 major, 2 more major, 3 others, up to 10), states 2-2,
                       borders 1-1 (1 national, 2 state, 3 maritime)

Place names:
  --places FILE        the GeoNames dump (cities500.txt, tab-separated), or a
                       list of your own with lines of name,lat,lon,size
                       (size: the view radius in miles from which the name
                       shows); may be given more than once
  --own-regions LIST   the map's own regions, as GeoNames country or
                       country.division codes (US.MA,US.NH); GeoNames places
                       outside them get a quarter of their size

Other options:
  --points N           the most point lines to write (at most 4000, the default)
  --min-feature PX     leaves out islands, lakes and pieces smaller than this
                       many map pixels across (default 3)
  --heading TEXT       the map's heading line
  --map-list FILE      adds the map's entry to this map list (made if missing),
                       replacing an entry of the same name, largest maps first
  --help               shows this text
  --version            shows the version

Exit status: 0 the map is written, 1 it cannot be made (a source file cannot be
read, the area does not fit, the layers give no line in it), 2 a mistake on the
command line. A layer that gives no line while others do is a warning.
See packetplan-mkmap(1).
)";

namespace {

// The options that take a value.
const char* const option_names[] = {"--centre", "--center", "--radius", "--scale", "--fit", "--output", "-o",
                                    "--coast", "--rivers", "--counties", "--states", "--borders", "--colour",
                                    "--color", "--levels", "--places", "--own-regions", "--points",
                                    "--min-feature", "--heading", "--map-list"};

bool parse_int(const std::string& text, int low, int high, int& value) {
    int32_t v;
    if (!whole_integer(text.c_str(), v) || v < low || v > high) return false;
    value = v;
    return true;
}

bool parse_range(const std::string& text, int& low, int& high) {
    size_t dash = text.find('-');
    if (dash == std::string::npos) return parse_int(text, 0, 15, low) && parse_int(text, 0, 15, high);
    return parse_int(text.substr(0, dash), 0, 15, low) && parse_int(text.substr(dash + 1), 0, 15, high) &&
           low <= high;
}

std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

layer_request& layer_of(mkmap_options& options, const std::string& name) {
    for (layer_request& layer : options.layers)
        if (layer.name == name) return layer;
    const layer_style* style = find_layer_style(name);
    layer_request layer;
    layer.name = name;
    layer.colour = style->colour;
    layer.min_level = style->min_level;
    layer.max_level = style->max_level;
    options.layers.push_back(layer);
    return options.layers.back();
}

}  // namespace

bool parse_options(const std::vector<std::string>& words, mkmap_options& options, std::string& error) {
    bool have_centre = false;
    struct layer_setting {
        std::string layer, value;
        bool colour;
    };
    std::vector<layer_setting> settings;
    for (size_t i = 0; i < words.size();) {
        const std::string& word = words[i];
        std::string value;
        switch (read_command_word(words, i, word.rfind("-", 0) == 0, option_names, value, error)) {
            case word_help:
                options.help = true;
                return true;
            case word_version:
                options.version = true;
                return true;
            case word_plain:
                error = "unexpected word \"" + word + "\" (options begin with --; see --help)";
                return false;
            case word_mistake:
                return false;
            case word_option:
                break;
        }
        auto bad = [&](const std::string& expected) {
            error = "bad value \"" + value + "\" for " + word + ": " + expected;
            return false;
        };
        if (word == "--centre" || word == "--center") {
            std::vector<std::string> parts = split_commas(value);
            double lon_west;
            if (parts.size() != 2 || !parse_coordinate(parts[0], false, options.centre_lat) ||
                !parse_coordinate(parts[1], true, lon_west) || std::fabs(lon_west) > 360)
                return bad("expected LAT,LON such as 42.3,71.8 or 48.85N,2.35E");
            // nearer a pole the map's one scale for both axes stretches east-west past use
            if (std::fabs(options.centre_lat) > 85)
                return bad("a map's centre lies at most 85 degrees from the equator (85S to 85N)");
            options.centre_lon = -lon_west;
            have_centre = true;
        } else if (word == "--radius") {
            if (!parse_int(value, 1, 6000, options.radius_miles)) return bad("expected whole miles from 1 to 6000");
        } else if (word == "--scale") {
            if (!parse_int(value, 1, 32767, options.scale)) return bad("expected map pixels per degree, 1 to 32767");
        } else if (word == "--fit") {
            size_t x = value.find('x');
            if (x == std::string::npos || !parse_int(value.substr(0, x), 16, 100000, options.fit_width) ||
                !parse_int(value.substr(x + 1), 16, 100000, options.fit_height))
                return bad("expected WIDTHxHEIGHT in pixels such as 640x480");
        } else if (word == "--output" || word == "-o") {
            options.output = value;
        } else if (find_layer_style(word.substr(2)) && word.rfind("--", 0) == 0) {
            layer_of(options, word.substr(2)).path = value;
        } else if (word == "--colour" || word == "--color" || word == "--levels") {
            size_t eq = value.find('=');
            std::string layer = value.substr(0, eq == std::string::npos ? 0 : eq);
            if (eq == std::string::npos || !find_layer_style(layer))
                return bad("expected LAYER=VALUE with LAYER one of coast, rivers, counties, states, borders");
            settings.push_back({layer, value.substr(eq + 1), word != "--levels"});
        } else if (word == "--places") {
            options.place_files.push_back(value);
        } else if (word == "--own-regions") {
            options.own_regions = split_commas(value);
        } else if (word == "--points") {
            if (!parse_int(value, 1, 4000, options.points))
                return bad("expected 1 to 4000 (the program draws at most 4000 point lines)");
        } else if (word == "--min-feature") {
            if (!whole_decimal(value.c_str(), options.min_feature) || !(options.min_feature >= 0))
                return bad("expected map pixels, 0 or more");
        } else if (word == "--heading") {
            options.heading = value;
        } else if (word == "--map-list") {
            options.map_list = value;
        }
    }
    for (const layer_setting& s : settings) {
        bool present = false;
        for (layer_request& layer : options.layers) {
            if (layer.name != s.layer) continue;
            present = true;
            bool ok = s.colour ? parse_int(s.value, 0, 15, layer.colour) : parse_range(s.value, layer.min_level, layer.max_level);
            if (!ok) {
                error = "bad value \"" + s.value + "\" for the " + s.layer + " layer: expected " +
                        (s.colour ? "a palette colour from 0 to 15" : "levels A-B from 0 to 15");
                return false;
            }
        }
        if (!present) {
            error = "the " + s.layer + " layer is given a " + (s.colour ? "colour" : "level") + " but no source file";
            return false;
        }
    }
    std::vector<layer_request> ordered;
    for (const layer_style& style : layer_styles)
        for (const layer_request& layer : options.layers)
            if (layer.name == style.name) ordered.push_back(layer);
    options.layers = ordered;
    if (!have_centre) error = "--centre LAT,LON is missing (see --help)";
    else if (options.radius_miles == 0) error = "--radius MILES is missing (see --help)";
    else if (options.output.empty()) error = "--output NAME.map is missing (see --help)";
    else if (options.output.size() < 4 || options.output.compare(options.output.size() - 4, 4, ".map") != 0)
        error = "the map file's name must end in \".map\", as the program looks for: " + options.output;
    return error.empty();
}
