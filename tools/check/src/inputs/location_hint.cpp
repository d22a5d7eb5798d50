// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs/location_hint.h"

#include <cmath>
#include <limits>

#include "core/state.h"
#include "geo/coordinate_text.h"
#include "geo/distance.h"

namespace {

// Whole miles with their thousands parted by commas: "5,806 miles", "1 mile".
std::string whole_miles(double miles) {
    long whole = std::lround(miles);
    std::string digits = std::to_string(whole), text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in "5806" three are left at i = 1, which gives "5,806". The test on i keeps "806"
        // from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text + (whole == 1 ? " mile" : " miles");
}

// The nearest of the placed servers and the map's centre, in miles; infinity when
// there is none.
double nearest_miles(lat_lon at, const server_set& set, bool have_map, lat_lon map_centre) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const server& s : set.servers)
        if (s.placed) nearest = std::min(nearest, great_circle_miles(at, s.at));
    if (have_map) nearest = std::min(nearest, great_circle_miles(at, map_centre));
    return nearest;
}

// Blanks and tabs are cut from both ends; a text of nothing else gives an empty string.
std::string trimmed(const std::string& text) {
    size_t from = text.find_first_not_of(" \t"), to = text.find_last_not_of(" \t");
    return from == std::string::npos ? "" : text.substr(from, to - from + 1);
}

}  // namespace

std::string far_location_hint(const std::string& word, const server_set& set, bool have_config,
                              const map_inputs& maps) {
    size_t comma = word.find(',');
    double lat, lon;
    // The tests stand in this order because lat and lon hold nothing until parse_lat_lon has
    // succeeded.
    if (comma == std::string::npos || !parse_lat_lon(word, lat, lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180)
        return "";
    std::string lon_text = trimmed(word.substr(comma + 1));
    // A hemisphere letter leaves no doubt about the sign, and at longitude 0 both readings are the
    // same point.
    if (lon_text.find_first_of("EeWw") != std::string::npos || lon == 0) return "";
    // A word that is an alias names that server, as find_site looks among the aliases before it
    // reads a LOCATION.
    for (const server& s : set.servers)
        if (s.alias() == word) return "";
    lat_lon centre{0, 0};
    bool have_map = have_config && read_map_centre(maps, centre);
    double nearest = nearest_miles({lat, lon}, set, have_map, centre);
    // The distance is infinite when no server is placed and there is no map centre, so there is
    // nothing to call it far from.
    if (!std::isfinite(nearest) || nearest <= far_location_miles) return "";

    std::string from;
    bool have_servers = false;
    for (const server& s : set.servers) have_servers = have_servers || s.placed;
    if (have_servers) from = "every server of " + set.path;
    if (have_map) from += std::string(have_servers ? " and " : "") + "the centre of " + state.map_path;
    // The sign is dropped and a letter takes its place: "2.35" is read as 2.35W with 2.35E
    // offered, "-71.06" as 71.06E with 71.06W offered.
    std::string magnitude = lon_text[0] == '-' || lon_text[0] == '+' ? trimmed(lon_text.substr(1)) : lon_text;
    std::string as_read = magnitude + (lon > 0 ? "W" : "E"), other = magnitude + (lon > 0 ? "E" : "W");
    std::string lat_text = trimmed(word.substr(0, comma));
    double other_nearest = nearest_miles({lat, -lon}, set, have_map, centre);
    return word + " lies " + whole_miles(nearest) + " from " + from + ": longitudes are west positive, so " + lon_text +
           " is " + as_read + "; did you mean " + other + " (" + lat_text + "," + other + ", " +
           whole_miles(other_nearest) + " from the nearest)?";
}
