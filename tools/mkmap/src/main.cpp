// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-mkmap: writes a map file (and its map list entry) for packetplan from
// GSHHG, TopoJSON and GeoNames data.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "frame.h"
#include "platform/command_line.h"
#include "layers.h"
#include "map_list.h"
#include "map_writer.h"
#include "options.h"
#include "place_sizes.h"
#include "places.h"
#include "simplify.h"

namespace {

int fail(const std::string& message) {
    fprintf(stderr, "packetplan-mkmap: %s\n", message.c_str());
    return 1;
}

void warn(const std::string& message) { fprintf(stderr, "packetplan-mkmap: warning: %s\n", message.c_str()); }

// The centre as it was read, with its hemispheres, so that a centre typed without them
// (52.15,5.3 is in Wales, west longitudes being positive) is seen at once.
std::string centre_text(const mkmap_options& options) {
    char text[64];
    snprintf(text, sizeof text, "%.4f%c %.4f%c", std::fabs(options.centre_lat), options.centre_lat < 0 ? 'S' : 'N',
             std::fabs(options.centre_lon), options.centre_lon < 0 ? 'W' : 'E');
    return text;
}

// "the coast layer", "the coast and rivers layers", "the coast, rivers and states layers".
std::string layers_text(const std::vector<std::string>& names) {
    std::string text = "the ";
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text + (names.size() == 1 ? " layer" : " layers");
}

// The layers asked for that give no line to the map, as it is written.
std::vector<std::string> layers_without_lines(const std::vector<layer_result>& fitted) {
    std::vector<std::string> names;
    for (const layer_result& layer : fitted)
        if (layer.lines.empty()) names.push_back(layer.name);
    return names;
}

// The other hemisphere of the longitude as typed, the usual mistake when a map's area
// turns out empty.
std::string sign_hint(const mkmap_options& options) {
    char other[64];
    double lon = std::fabs(options.centre_lon);
    snprintf(other, sizeof other, options.centre_lon < 0 ? "east is %gE or -%g" : "west is %gW or %g", lon, lon);
    return std::string(" (longitudes are west positive: ") + other + ")";
}

std::string base_name(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool read_places(const mkmap_options& options, const map_frame& frame, std::vector<place>& places, std::string& error) {
    double west, south, east, north;
    degree_box(frame, west, south, east, north);
    // The nearest more populous place may lie outside the map: read 200 miles more.
    double margin_lat = 200 / miles_per_degree;
    double margin_lon = radius_lon_degrees(std::max(std::fabs(south), std::fabs(north)), 200);
    for (const std::string& path : options.place_files) {
        std::vector<place> read;
        if (is_geonames_file(path)) {
            if (!read_geonames(path, west - margin_lon, south - margin_lat, east + margin_lon, north + margin_lat, read,
                               error))
                return false;
            size_from_population(read, options.own_regions);
        } else if (!read_place_list(path, read, error)) {
            return false;
        }
        places.insert(places.end(), read.begin(), read.end());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) try {
    auto started = std::chrono::steady_clock::now();
    mkmap_options options;
    std::string error;
    if (!parse_options(std::vector<std::string>(argv + 1, argv + argc), options, error))
        return report_usage_mistake("packetplan-mkmap", error);
    if (options.help) {
        fputs(usage_text, stdout);
        return 0;
    }
    if (options.version) {
        print_version("packetplan-mkmap");
        return 0;
    }
    std::string list_name = base_name(options.output);
    if (!options.map_list.empty() &&
        (list_name.size() > 19 || list_name.find_first_of(" ,\t") != std::string::npos))
        return fail("a map in a map list needs a name of at most 19 characters without blanks or commas, not " +
                    list_name);

    int scale = options.scale ? options.scale
                              : fit_scale(options.centre_lat, options.radius_miles, options.fit_width, options.fit_height);
    map_frame frame = make_frame(options.centre_lat, options.centre_lon, options.radius_miles, scale);
    if (std::fabs(frame.box.left) > 30000 || std::fabs(frame.box.right) > 30000 || std::fabs(frame.box.top) > 30000 ||
        std::fabs(frame.box.bottom) > 30000)
        return fail("at scale " + std::to_string(scale) + " a radius of " + std::to_string(options.radius_miles) +
                    " miles reaches beyond the program's map pixels (+-30000); choose a smaller scale or radius");

    std::vector<layer_lines> layers;
    for (const layer_request& request : options.layers) {
        const layer_style* style = find_layer_style(request.name);
        layer_lines layer;
        layer.name = request.name;
        layer.colour = request.colour;
        layer.weight = style->weight;
        if (!read_layer(request, frame, options.min_feature, layer, error)) return fail(error);
        layers.push_back(std::move(layer));
    }
    std::vector<layer_result> fitted = fit_to_budget(layers, static_cast<size_t>(options.points));
    // A map of open sea or of a source that misses the area is a mistake, most often a
    // longitude of the wrong sign; a map asked for without layers holds names alone.
    std::vector<std::string> empty = layers_without_lines(fitted);
    std::string area = std::to_string(options.radius_miles) + " miles of the centre " + centre_text(options);
    if (!fitted.empty() && empty.size() == fitted.size())
        return fail("no line of the map lies within " + area + ": " + layers_text(empty) +
                    " gave nothing there, and nothing is written" + sign_hint(options));
    for (const std::string& name : empty) warn("the " + name + " layer gives no line within " + area);

    std::vector<place> places;
    if (!read_places(options, frame, places, error)) return fail(error);
    std::vector<map_line> coast;
    for (const layer_result& layer : fitted)
        if (layer.name == "coast") coast = layer.lines;
    int waiting = declutter(places, frame, coast);
    // Without layers the names are all the map holds: a map with none would be blank.
    if (fitted.empty() && places.empty())
        return fail("nothing of the map lies within " + area + ": " +
                    (options.place_files.empty() ? "no layer and no places file is given, and nothing is written"
                                                 : "no layer is asked for and the places files give no place there, "
                                                   "and nothing is written" + sign_hint(options)));

    std::vector<std::string> lines = map_file_lines(frame, options.heading, fitted, places);
    if (!write_lines(options.output, lines, error)) return fail(error);
    if (!options.map_list.empty()) {
        map_list_entry entry{list_name, options.centre_lat, -options.centre_lon, options.radius_miles};
        if (!add_map_list_entry(options.map_list, entry, error)) return fail(error);
    }

    size_t bytes = 0, points = 0;
    for (const std::string& line : lines) bytes += line.size() + 1;
    std::string per_layer;
    for (const layer_result& layer : fitted) {
        points += layer.points;
        per_layer += (per_layer.empty() ? "" : ", ") + layer.name + " " + std::to_string(layer.points);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    printf("%s: centre %s, radius %d miles, scale %d, %zu points (%s), %zu names (%d shown from a closer zoom to "
           "keep them apart), %zu bytes, made in %.2f s\n",
           options.output.c_str(), centre_text(options).c_str(), options.radius_miles, scale, points,
           per_layer.empty() ? "no layers" : per_layer.c_str(), places.size(), waiting, bytes, seconds);
    if (!options.map_list.empty()) printf("%s: entry %s\n", options.map_list.c_str(), list_name.c_str());
    return 0;
} catch (const std::bad_alloc&) {
    // Geodata too large for the memory there is: a map that cannot be made, said in one
    // line, never an abort.
    fflush(stdout);
    fputs("packetplan-mkmap: out of memory: the geodata needs more memory than there is\n", stderr);
    return 1;
}
