// SPDX-License-Identifier: GPL-3.0-or-later
// The network as a web page: one HTML file that opens from a disk without a network,
// Leaflet (Debian's libjs-leaflet) carried inline, drawing the map's own lines, the
// servers, the links, a coverage overlay and a legend. The page is made from its record
// alone and knows nothing of how the planner found what the record holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Degrees north and degrees east (not west: the web's convention), the longitude
// within (-180, 180].
struct page_point {
    double lat, lon;
};

// One colour the page draws, and what it stands for in the legend.
struct page_key {
    std::string word;   // as the data names it, shown in a popup: "out_of_reach", "BBS"
    uint32_t rgb = 0;   // 0xRRGGBB
    std::string label;  // the legend's text
};

// Texts are code page 437, as the list and the map hold them; the page has them in UTF-8.
struct page_line {
    size_t key = 0;  // of line_keys
    std::vector<page_point> points;
};

struct page_place {
    std::string name;
    page_point at = {0, 0};
    double size = 0;  // the map's size: the larger, the sooner named
};

struct page_server {
    std::string alias, kind, channel, place, location;  // kind as a popup names it: "BBS+node"
    int height_ft = 0;                                  // the antenna's
    page_point at = {0, 0};
    bool grey = false;  // not yet on the air: drawn hollow
    size_t key = 0;     // its colour, of server_keys
};

struct page_link {
    std::string name;
    size_t a = 0, b = 0;  // of servers
    double miles = 0;
    size_t key = 0;       // its status and colour, of link_keys
};

// A picture laid over the map: a PNG (RGBA, transparent where it shows nothing) whose
// rows are evenly spaced in latitude and columns in longitude over its box; the page
// lays it onto its own projection.
struct page_overlay {
    std::string label;  // the layer's name: "Coverage of WACnode"
    std::string png;    // the file's bytes
    double north = 0, south = 0, east = 0, west = 0;  // degrees; east below west when it spans the date line
    std::vector<page_key> keys;                       // what its colours mean
};

struct network_page {
    std::string title;
    std::string map_name;  // empty when there are no map lines
    std::vector<page_key> line_keys;
    std::vector<page_line> lines;
    std::vector<page_place> places;
    // A place is named when its size times the page's pixels per degree of longitude
    // is at least this, as the program names places by its zoom; 0 names every place.
    double place_size_scale = 0;
    std::vector<page_key> server_keys, link_keys;
    std::vector<page_server> servers;
    std::vector<page_link> links;
    std::optional<page_overlay> coverage;
};

// Where Debian's libjs-leaflet keeps Leaflet.
extern const char* const leaflet_directory;

// Writes the page, as it is made, to out when output is empty or "-" (a stream the
// caller checks as it closes it), else replaces the file output whole, as the planner's
// exports are replaced. Leaflet is read from leaflet_dir first: when it cannot be, one
// line on err names the file and the package, and nothing is written. False when the
// page could not be written, said in one line on err.
bool write_network_page(const network_page& page, const std::string& output, FILE* out, FILE* err,
                       const char* leaflet_dir = leaflet_directory);

// A JSON text made safe to stand inside an HTML script element: every "<" written as
// \u003c (so neither "</script" nor "<!--" can occur) and U+2028 and U+2029 as their
// escapes. Only a string of the JSON can hold them, so the JSON means what it meant.
std::string script_safe_json(const std::string& json);

// The bytes in base64 (RFC 4648), as a data: URL holds them.
std::string base64_text(const std::string& bytes);
