// SPDX-License-Identifier: GPL-3.0-or-later
#include "layers.h"

#include <cstring>
#include <fstream>

#include "gshhg.h"
#include "topojson.h"

const layer_style layer_styles[5] = {
    {"coast", 11, 4, 1, 3},     // shore, lakes, islands in lakes
    {"rivers", 9, 2, 0, 2},     // river-lakes, major rivers
    {"counties", 8, 2, 0, 0},
    {"states", 14, 2, 2, 2},    // GSHHG's state borders of the Americas
    {"borders", 12, 1, 1, 1},   // national borders
};

const layer_style* find_layer_style(const std::string& name) {
    for (const layer_style& style : layer_styles)
        if (name == style.name) return &style;
    return nullptr;
}

namespace {

enum class source_kind { netcdf, topojson, unknown, missing };

source_kind kind_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return source_kind::missing;
    char head[4] = {};
    in.read(head, 4);
    if (memcmp(head, "CDF", 3) == 0 || memcmp(head, "\x89HDF", 4) == 0) return source_kind::netcdf;
    in.clear();
    in.seekg(0);
    char c;
    while (in.get(c))
        if (!isspace(static_cast<unsigned char>(c))) return c == '{' ? source_kind::topojson : source_kind::unknown;
    return source_kind::unknown;
}

}  // namespace

bool read_layer(const layer_request& request, const map_frame& frame, double min_extent, layer_lines& layer,
                std::string& error) {
    std::string path = request.path, object;
    if (kind_of(path) == source_kind::missing) {
        size_t hash = path.rfind('#');
        if (hash != std::string::npos) {
            object = path.substr(hash + 1);
            path = path.substr(0, hash);
        }
    }
    source_kind kind = kind_of(path);
    const std::string& name = request.name;
    std::vector<degree_line> lines;
    bool ok = false;
    if (kind == source_kind::missing) {
        error = "cannot open " + path + " (the " + name + " layer): " + strerror(errno);
        return false;
    } else if (kind == source_kind::unknown) {
        error = path + " (the " + name + " layer) is neither a GSHHG netCDF file nor a TopoJSON file";
        return false;
    } else if (kind == source_kind::netcdf) {
        if (name == "counties") {
            error = "county lines come from a TopoJSON file such as us-atlas's counties-10m.json, not from " + path;
            return false;
        }
        double west, south, east, north;
        degree_box(frame, west, south, east, north);
        ok = read_gshhg(path, west, south, east, north, request.min_level, request.max_level, lines, error);
    } else {
        if (name == "rivers") {
            error = "rivers come from a GSHHG river file such as binned_river_h.nc, not from " + path;
            return false;
        }
        std::vector<std::string> objects;
        if (!object.empty())
            objects = {object};
        else if (name == "coast")
            objects = {"land", "nation"};
        else if (name == "borders")
            objects = {"countries"};
        else
            objects = {name};
        arc_choice choice = name == "coast" ? arc_choice::outline : arc_choice::shared;
        ok = read_topojson(path, objects, choice, name == "counties" ? "states" : "", lines, error);
        if (ok) lines = stitch_lines(std::move(lines));
    }
    if (!ok) return false;
    for (pixel_line& line : project_and_clip(frame, lines))
        if (line_extent(line) >= min_extent) layer.lines.push_back(std::move(line));
    return true;
}
