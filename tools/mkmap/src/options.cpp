// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <cmath>
#include <iterator>
#include <sstream>

#include "geo/coordinate_text.h"
#include "platform/command_line.h"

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

// A whole number from low to high, read as every count of a command line is.
bool whole_in(const std::string& text, int low, int high, int& value) {
    option_declaration count{.name = "", .value_name = "", .kind = option_count, .help = "", .low = static_cast<double>(low),
                             .high = static_cast<double>(high)};
    std::string ignored;
    return read_count(count, text, value, ignored);
}

bool parse_range(const std::string& text, int& low, int& high) {
    size_t dash = text.find('-');
    if (dash == std::string::npos) return whole_in(text, 0, 15, low) && whole_in(text, 0, 15, high);
    return whole_in(text.substr(0, dash), 0, 15, low) && whole_in(text.substr(dash + 1), 0, 15, high) && low <= high;
}

std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// What the command line gives before it is checked: the centre as written, the
// layers' sources, and their colours and levels as LAYER=VALUE.
struct mkmap_words {
    std::string centre, fit, own_regions;
    std::string sources[std::size(layer_styles)];  // in the order of layer_styles
    std::vector<std::string> colours, levels;
};

// Every option of the map maker, bound to the fields it fills; --center and -o are
// the same options under another name. The usage text above is their help.
std::vector<option_declaration> mkmap_declarations(mkmap_options& o, mkmap_words& w) {
    std::vector<option_declaration> options = {
        {.name = "--centre", .value_name = "LAT,LON", .kind = option_location, .help = "",
         .expected = "LAT,LON such as 42.3,71.8 or 48.85N,2.35E", .text_value = &w.centre},
        {.name = "--center", .value_name = "LAT,LON", .kind = option_location, .help = "",
         .expected = "LAT,LON such as 42.3,71.8 or 48.85N,2.35E", .text_value = &w.centre},
        {.name = "--radius", .value_name = "MILES", .kind = option_miles, .help = "", .low = 1, .high = 6000,
         .whole = true, .whole_value = &o.radius_miles},
        {.name = "--scale", .value_name = "N", .kind = option_count, .help = "", .low = 1, .high = 32767,
         .expected = "map pixels per degree, 1 to 32767", .whole_value = &o.scale},
        {.name = "--fit", .value_name = "WxH", .kind = option_text, .help = "", .text_value = &w.fit},
        {.name = "--output", .value_name = "NAME.map", .kind = option_file, .help = "", .text_value = &o.output},
        {.name = "-o", .value_name = "NAME.map", .kind = option_file, .help = "", .text_value = &o.output},
        {.name = "--colour", .value_name = "LAYER=N", .kind = option_text, .help = "", .texts = &w.colours},
        {.name = "--color", .value_name = "LAYER=N", .kind = option_text, .help = "", .texts = &w.colours},
        {.name = "--levels", .value_name = "LAYER=A-B", .kind = option_text, .help = "", .texts = &w.levels},
        {.name = "--places", .value_name = "FILE", .kind = option_file, .help = "", .texts = &o.place_files},
        {.name = "--own-regions", .value_name = "LIST", .kind = option_text, .help = "", .text_value = &w.own_regions},
        {.name = "--points", .value_name = "N", .kind = option_count, .help = "", .low = 1, .high = 4000,
         .fallback = 4000, .has_fallback = true,
         .expected = "1 to 4000 (the program draws at most 4000 point lines)", .whole_value = &o.points},
        {.name = "--min-feature", .value_name = "PX", .kind = option_number, .help = "", .low = 0, .high = INFINITY,
         .fallback = 3, .has_fallback = true, .expected = "map pixels, 0 or more", .number_value = &o.min_feature},
        {.name = "--heading", .value_name = "TEXT", .kind = option_text, .help = "",
         .fallback_text = "Map made by packetplan-mkmap", .text_value = &o.heading},
        {.name = "--map-list", .value_name = "FILE", .kind = option_file, .help = "", .text_value = &o.map_list},
    };
    static const std::vector<std::string> layer_options = [] {
        std::vector<std::string> names;
        for (const layer_style& style : layer_styles) names.push_back(std::string("--") + style.name);
        return names;
    }();
    for (size_t i = 0; i < layer_options.size(); ++i)
        options.push_back({.name = layer_options[i].c_str(), .value_name = "FILE", .kind = option_file, .help = "",
                           .text_value = &w.sources[i]});
    return options;
}

// The layers whose sources are given, in the order of layer_styles, with their
// colours and levels; false with the mistake.
bool take_layers(const mkmap_words& w, mkmap_options& options, std::string& error) {
    options.layers.clear();
    for (size_t i = 0; i < std::size(w.sources); ++i) {
        if (w.sources[i].empty()) continue;
        const layer_style& style = layer_styles[i];
        options.layers.push_back({style.name, w.sources[i], style.colour, style.min_level, style.max_level});
    }
    for (bool colour : {true, false})
        for (const std::string& setting : colour ? w.colours : w.levels) {
            size_t eq = setting.find('=');
            std::string name = setting.substr(0, eq == std::string::npos ? 0 : eq), value = setting.substr(eq + 1);
            const char* option = colour ? "--colour" : "--levels";
            if (eq == std::string::npos || !find_layer_style(name)) {
                error = "bad value \"" + setting + "\" for " + option +
                        ": expected LAYER=VALUE with LAYER one of coast, rivers, counties, states, borders";
                return false;
            }
            layer_request* layer = nullptr;
            for (layer_request& l : options.layers)
                if (l.name == name) layer = &l;
            if (!layer) {
                error = "the " + name + " layer is given a " + (colour ? "colour" : "level") + " but no source file";
                return false;
            }
            bool ok = colour ? whole_in(value, 0, 15, layer->colour) : parse_range(value, layer->min_level, layer->max_level);
            if (!ok) {
                error = "bad value \"" + value + "\" for the " + name + " layer: expected " +
                        (colour ? "a palette colour from 0 to 15" : "levels A-B from 0 to 15");
                return false;
            }
        }
    return true;
}

// The centre, the screen to fit and the own regions, read from their words.
bool take_words(const mkmap_words& w, mkmap_options& options, bool& have_centre, std::string& error) {
    have_centre = !w.centre.empty();
    double lon_west = 0;
    if (have_centre && (!parse_lat_lon(w.centre, options.centre_lat, lon_west) || std::fabs(lon_west) > 360)) {
        error = "bad value \"" + w.centre + "\" for --centre: expected LAT,LON such as 42.3,71.8 or 48.85N,2.35E";
        return false;
    }
    // nearer a pole the map's one scale for both axes stretches east-west past use
    if (have_centre && std::fabs(options.centre_lat) > 85) {
        error = "bad value \"" + w.centre +
                "\" for --centre: a map's centre lies at most 85 degrees from the equator (85S to 85N)";
        return false;
    }
    if (have_centre) options.centre_lon = -lon_west;
    size_t x = w.fit.find('x');
    if (!w.fit.empty() && (x == std::string::npos || !whole_in(w.fit.substr(0, x), 16, 100000, options.fit_width) ||
                           !whole_in(w.fit.substr(x + 1), 16, 100000, options.fit_height))) {
        error = "bad value \"" + w.fit + "\" for --fit: expected WIDTHxHEIGHT in pixels such as 640x480";
        return false;
    }
    options.own_regions = split_commas(w.own_regions);
    return true;
}

}  // namespace

bool parse_options(const std::vector<std::string>& words, mkmap_options& options, std::string& error) {
    mkmap_words w;
    std::vector<option_declaration> declared = mkmap_declarations(options, w);
    std::vector<const option_declaration*> given;
    auto plain = [](const std::string& word, std::string& why) {
        why = "unexpected word \"" + word + "\" (options begin with --; see --help)";
        return false;
    };
    switch (read_command_line(words, declared, [](const std::string&) { return false; }, plain, given, error)) {
        case line_help:
            options.help = true;
            return true;
        case line_version:
            options.version = true;
            return true;
        case line_mistake:
            return false;
        case line_read:
            break;
    }
    bool have_centre = false;
    if (!take_words(w, options, have_centre, error) || !take_layers(w, options, error)) return false;
    if (!have_centre) error = "--centre LAT,LON is missing (see --help)";
    else if (options.radius_miles == 0) error = "--radius MILES is missing (see --help)";
    else if (options.output.empty()) error = "--output NAME.map is missing (see --help)";
    else if (options.output.size() < 4 || options.output.compare(options.output.size() - 4, 4, ".map") != 0)
        error = "the map file's name must end in \".map\", as the program looks for: " + options.output;
    return error.empty();
}
