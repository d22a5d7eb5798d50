// SPDX-License-Identifier: GPL-3.0-or-later
// What the answers over the terrain share: a server as the end of a path, the ground
// at the servers' sites, a judged link's status, and a link judged by its length where
// there is no DEM. A path's frequency is the radio layer's (radio/link_judgement.h),
// as the program judges its links by it too.
#pragma once

#include <vector>

#include "inputs/server_set.h"
#include "radio/link_judgement.h"

// The server's position and its antenna (0 ft for a negative one).
path_end end_of(const server& s);

// The ground at every placed server's site; NaN where the DEM gives none.
std::vector<double> site_grounds(const dem_set& dem, const server_set& set);

// Whether the DEM gave the link's path.
bool judged(const terrain_link& link);

// Whether the link has figures: judged, or no_terrain for too many voids and figured
// over them all the same.
bool has_figures(const terrain_link& link);

// A link that fails, its margin negative: a finding.
bool is_finding(const terrain_link& link);

// The status of a link over the terrain: its verdict, works, weak, fails or no_terrain.
const char* terrain_status(const terrain_link& link);

// A link known by its length only, by the model's area mode: its figures, no profile.
terrain_link link_by_length(path_end a, path_end b, double frequency_mhz, const terrain_settings& settings);
