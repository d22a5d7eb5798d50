// SPDX-License-Identifier: GPL-3.0-or-later
// clashes over the terrain: the pairs on one channel or neighbours that hear each
// other over the DEM (margin >= 0), or by their horizons where the DEM does not give
// their path, or by the model's area mode without a DEM; found in threads and handed
// on as they are found, never all held.
#pragma once

#include <cstdio>
#include <functional>
#include <map>

#include "answers/clashes.h"
#include "radio/terrain_path.h"

// A pair that may clash.
struct terrain_pair {
    size_t a, b;  // servers, a before b in list order
    channel_relation relation;
    bool judge;  // over the DEM (or by length); otherwise by the horizons, the DEM not covering a site
};

// Every clash, handed to found(pair, link) on the calling thread in list order of a,
// then b, a block of first servers at a time; the pairs of each block are judged in
// threads, and a pair whose loss is bounded above the budget (surely_unheard) is passed
// over without a profile. dem null: every pair by length. Returns every channel with a
// placed server, lowest first, with its servers and clashing pairs. Over a DEM, from a
// thousand servers, the blocks' progress goes to progress when that is a terminal.
std::map<long, channel_count> for_each_terrain_clash(
    const server_set& set, const dem_set* dem, const terrain_settings& settings,
    const std::function<void(const terrain_pair&, const terrain_link&)>& found, FILE* progress = nullptr);

// The reach of a pair by the radio horizons.
double pair_reach_miles(const server_set& set, const terrain_pair& pair);
