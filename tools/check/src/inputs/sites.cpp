// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs/sites.h"

#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "geo/coordinate_text.h"
#include "geo/location.h"
#include "map/map_draw.h"

// The forms are tried in turn: home, grid square, "<", then LAT,LON. The position is set only on
// success, so a caller's at is unchanged after a mistake.
bool parse_location(const std::string& text, bool have_config, lat_lon& at, std::string& error) {
    if (text == "home") {
        if (!have_config) {
            error = "home needs a configuration (plan.ini or --config FILE)";
            return false;
        }
        // This must come before the next line: it puts home into the program's working position,
        // which is then read from there. Whatever that position held before is lost.
        home_to_work_position();
        at = {state.work_lat, state.work_lon};
        return true;
    }
    if (text.size() == 6 && valid_grid_square(text.c_str())) {
        at = grid_centre(text.c_str());
        return true;
    }
    // A text that begins with "<" is settled here and never tried as LAT,LON, so the message can
    // say what is wrong with the degrees and minutes.
    if (!text.empty() && text[0] == '<') {
        // The server list's degrees and minutes, read as the list's field is.
        location_reading reading = read_degrees_location(text.c_str());
        if (reading.placed) {
            at = reading.at;
            return true;
        }
        error = "bad LOCATION \"" + text + "\": " + (reading.problem ? reading.problem : "not degrees and minutes") +
                " (expected <DDMM.MM/DDDMM.MM>, as in the server list)";
        return false;
    }
    double lat, lon;
    if (parse_lat_lon(text, lat, lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
        at = {lat, lon};
        return true;
    }
    error = "bad LOCATION \"" + text + "\": expected a grid square (FN42ab), LAT,LON (42.36,71.06 or 48.85N,2.35E), <DDMM.MM/DDDMM.MM> or home";
    return false;
}

bool find_site(const server_set& set, bool have_config, const std::string& word, terrain_site& site,
               std::string& error) {
    // The casts matter: tolower is undefined for a negative char, which a letter outside ASCII can
    // be.
    auto same_letters = [](const std::string& x, const std::string& y) {
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
                   return tolower(static_cast<unsigned char>(p)) == tolower(static_cast<unsigned char>(q));
               });
    };
    // Two passes, so that an exact match wins wherever it stands: with "Abc" listed before "ABC",
    // the word "ABC" finds the second. Within a pass the first in list order is taken, which also
    // settles duplicate aliases.
    const server* found = nullptr;
    for (const server& s : set.servers)
        if (!found && s.alias() == word) found = &s;
    for (const server& s : set.servers)
        if (!found && same_letters(s.alias(), word)) found = &s;
    if (found) {
        // An alias without a position is a mistake at once; the word is not tried as a LOCATION
        // after that.
        if (!found->placed) {
            error = "the server " + word + " has no position in " + set.path;
            return false;
        }
        // A negative antenna height counts as 0 ft here, though the record in the set keeps its
        // own figure.
        site = {found->alias(), found->at, std::max(0, found->height_ft), found->channel_hz};
        return true;
    }
    lat_lon at;
    std::string location_error;
    if (!parse_location(word, have_config, at, location_error)) {
        error = "\"" + word + "\" is neither an alias of " + set.path + " nor a LOCATION (" + location_error + ")";
        return false;
    }
    site = {word, at, 50, 0};
    return true;
}
