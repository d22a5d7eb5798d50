// SPDX-License-Identifier: GPL-3.0-or-later
// clashes over the terrain: the pairs on one channel or neighbours that hear each
// other over the DEM (margin >= 0), or by their horizons where the DEM does not give
// their path.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "answers/clashes.h"
#include "radio/terrain_path.h"

// A pair that may clash.
struct terrain_pair {
    size_t a, b;  // servers, a before b in list order
    channel_relation relation;
    bool judge;  // over the DEM; otherwise by the horizons, the DEM not covering a site
};

struct terrain_clash_report {
    // The pairs that clash, in the order they were judged, and their links: in a deque,
    // as a national list has millions, which a vector's growth would hold twice over.
    std::deque<terrain_pair> pairs;
    std::deque<terrain_link> terrain;   // beside pairs
    std::vector<size_t> clashes;        // the pairs that clash, in list order of a, then b
    std::map<long, channel_count> channels;  // every channel with a placed server, lowest first
};

terrain_clash_report find_terrain_clashes(const server_set& set, const dem_set& dem, const terrain_settings& settings);

// The reach of a pair by the radio horizons.
double pair_reach_miles(const server_set& set, const terrain_pair& pair);
