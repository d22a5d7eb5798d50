// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/network_page_export.h"

#include <functional>
#include <iterator>

#include "draw/target.h"
#include "files/server_record.h"
#include "forms/export.h"
#include "forms/kind_colours.h"
#include "geo/distance.h"
#include "inputs/channel_plan.h"
#include "map/map_draw.h"

namespace {

// East positive, as the page has positions.
page_point page_point_of(lat_lon at) { return {at.lat, -at.lon}; }

// The links' colours by status, in the order of link_status.
const page_key link_status_keys[] = {
    {"ok", 0x4ADE80, "in reach"},
    {"out_of_reach", 0xEF4444, "out of reach"},
    {"no_position", 0x94A3B8, "no position for the link plot"},
};

// The links' colours by their verdict over the terrain (or by length), in the order of
// link_verdict, then the links the link plot cannot place.
const page_key link_verdict_keys[] = {
    {"works", 0x4ADE80, "works"},
    {"weak", 0xFACC15, "weak: less than the fade margin"},
    {"fails", 0xEF4444, "fails"},
    {"no_terrain", 0x94A3B8, "no terrain: the DEM does not give the path"},
    {"no_position", 0x64748B, "no position for the link plot"},
};
const size_t no_position_key = 4;

// The names of the program's 16 colours, for the legend of the map's lines.
const char* const colour_names[16] = {"black",     "blue",       "green",       "cyan",         "red",
                                      "magenta",   "brown",      "light grey",  "dark grey",    "light blue",
                                      "light green", "light cyan", "light red", "light magenta", "yellow",
                                      "white"};

void add_map(const std::string& map_name, const std::string& text, network_page& page) {
    map_header header;
    if (!read_map_header(text, header)) return;
    page.map_name = map_name;
    // The program names a place at zoom Z (Z map pixels a screen pixel, so scale / Z
    // screen pixels a degree) when its size is half of Z times the radius's threshold.
    page.place_size_scale = base_place_threshold(header.radius_miles) * static_cast<double>(header.scale) / 2;
    int key_of_colour[16];
    for (int& k : key_of_colour) k = -1;
    for_each_map_polyline(text, [&](int colour, const std::vector<lat_lon>& points) {
        int index = palette_index(colour);
        if (key_of_colour[index] < 0) {
            key_of_colour[index] = static_cast<int>(page.line_keys.size());
            page.line_keys.push_back({"colour " + std::to_string(index), palette_rgb[index],
                                      std::string("colour ") + std::to_string(index) + ", " + colour_names[index]});
        }
        page_line line;
        line.key = static_cast<size_t>(key_of_colour[index]);
        for (lat_lon at : points) line.points.push_back(page_point_of(at));
        page.lines.push_back(std::move(line));
    });
    for_each_map_place(text, [&](const char* name, const double (&values)[3]) {
        page.places.push_back({name, page_point_of({values[0], values[1]}), values[2]});
    });
}


// The page with each link of the report (placed at both ends) in the colour key_of
// gives it, of keys.
network_page page_of(const server_set& set, const link_report& report, const std::string& map_name,
                     const std::string& map_text, const std::vector<page_key>& keys,
                     const std::function<size_t(size_t)>& key_of) {
    network_page page;
    size_t slash = set.path.find_last_of('/');
    page.title = "Packet network: " + (slash == std::string::npos ? set.path : set.path.substr(slash + 1));
    if (!map_text.empty()) add_map(map_name, map_text, page);
    for (const kind_colour& k : kind_colours) page.server_keys.push_back({k.word, k.rgb, k.label});
    page.link_keys = keys;

    std::vector<size_t> page_index(set.servers.size());
    for (size_t i = 0; i < set.servers.size(); ++i) {
        const server& s = set.servers[i];
        if (!s.placed) continue;
        page_index[i] = page.servers.size();
        page_server p;
        p.alias = s.alias();
        p.kind = kind_name(s.marks);
        p.channel = channel_as_written(s);
        p.place = std::string(s.field(2));
        p.location = std::string(s.field(3));
        p.height_ft = s.height_ft;
        p.at = page_point_of(s.at);
        p.grey = s.grey;
        p.key = kind_colour_of(s.marks);
        page.servers.push_back(std::move(p));
    }
    for (size_t k = 0; k < report.links.size(); ++k) {
        const named_link& l = report.links[k];
        const server &a = set.servers[l.a], &b = set.servers[l.b];
        if (!a.placed || !b.placed) continue;
        page.links.push_back({l.name, page_index[l.a], page_index[l.b], great_circle_miles(a.at, b.at), key_of(k)});
    }
    return page;
}

}  // namespace

network_page network_page_of(const server_set& set, const link_report& report, const std::string& map_name,
                             const std::string& map_text) {
    return page_of(set, report, map_name, map_text,
                   std::vector<page_key>(std::begin(link_status_keys), std::end(link_status_keys)),
                   [&](size_t k) { return static_cast<size_t>(report.links[k].status); });
}

network_page network_page_of(const server_set& set, const terrain_link_report& links, const std::string& map_name,
                             const std::string& map_text) {
    const link_report& report = links.report;
    return page_of(set, report, map_name, map_text,
                   std::vector<page_key>(std::begin(link_verdict_keys), std::end(link_verdict_keys)),
                   [&](size_t k) {
                       if (report.links[k].status == link_no_position) return no_position_key;
                       return static_cast<size_t>(links.terrain[k].figures.verdict);
                   });
}
