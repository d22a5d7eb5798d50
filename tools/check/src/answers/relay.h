// SPDX-License-Identifier: GPL-3.0-or-later
// relay A B: the best places for one relay between two sites, on a grid over the area
// around the path, each scored by the weaker of its two links' margins (the stronger
// breaking ties): over the DEM, or without one by the model's area mode or by the
// radio horizons.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "inputs/server_set.h"
#include "inputs/sites.h"
#include "radio/terrain_path.h"

// A place on the grid and its score: the margins of its two hops, the weaker and the
// stronger (without a DEM and the model, the miles to spare of each by the horizons);
// the links themselves are kept for the places chosen only, as a grid may have a
// quarter of a million candidates.
struct relay_candidate {
    lat_lon at;
    float ground_m = NAN;
    bool judged = false;  // both hops judged (the DEM gives both paths)
    bool exact = true;    // over profiles at the DEM's spacing, not only at a first look's coarser one
    float weaker = -INFINITY, stronger = -INFINITY;
};

// A chosen place: its links, A to the relay and the relay to B.
struct relay_place {
    size_t candidate;
    terrain_link to_a, to_b;  // over the DEM, or by length
    double to_a_miles = 0, to_b_miles = 0;
};

struct relay_answer {
    terrain_site a, b;
    int height_ft = 50;  // the relay's antenna
    bool over_terrain = false;
    bool by_length = false;  // no DEM: by the model's area mode (otherwise by the horizons)
    double miles = 0;    // from A to B
    double grid_m = 0;   // the grid's spacing
    int side = 0;        // candidates along the path and across it: side x side, row by row
    double coarser = 1;  // how many times the DEM's spacing (or 3") it is, to stay within the time
    double reach_a = 0, reach_b = 0, relay_reach = 0;  // the radio horizons
    std::vector<relay_candidate> candidates;
    std::vector<relay_place> best;  // best first, at most count, at least a mile apart
};

// Whether candidate p ranks before q: judged first, then those judged at the DEM's
// spacing, then by the weaker hop's margin, then by the stronger hop's.
bool ranks_before(const relay_candidate& p, const relay_candidate& q);

// The candidates between the sites named a and b and the best count of them, over the
// DEM, or without one by length (by_length) or by the horizons; false with a message
// when a site is neither an alias nor a LOCATION, or lies outside every DEM. Over a
// DEM the search's progress goes to progress when that is a terminal.
bool answer_relay(const server_set& set, bool have_config, const dem_set* dem, bool by_length,
                  const terrain_settings& settings, const std::string& a, const std::string& b, int height_ft, int count,
                  relay_answer& answer, std::string& error, FILE* progress = nullptr);
