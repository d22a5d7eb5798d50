// SPDX-License-Identifier: GPL-3.0-or-later
// What the answers over the terrain share: a server as the end of a path, a path's
// frequency, the ground at the servers' sites, and a judged link's status.
#pragma once

#include <vector>

#include "inputs/server_set.h"
#include "radio/terrain_path.h"

// A path's frequency when neither end is a server.
constexpr double default_frequency_mhz = 145.05;

// The server's position and its antenna (0 ft for a negative one).
path_end end_of(const server& s);

// The frequency of a path: settings' (--freq), else the channel of its first end that
// has one, else 145.05 MHz.
double path_frequency_mhz(const terrain_settings& settings, long channel_a_hz, long channel_b_hz);

// The ground at every placed server's site; NaN where the DEM gives none.
std::vector<double> site_grounds(const dem_set& dem, const server_set& set);

// Whether the DEM gave the link's path.
bool judged(const terrain_link& link);

// Whether the link has figures: judged, or no_terrain for too many voids and figured
// over them all the same.
bool has_figures(const terrain_link& link);

// An obstructed link, or one whose margin is negative: a finding.
bool is_finding(const terrain_link& link);

// The status of a link found over the terrain: ok when clear or marginal with 10 dB to
// spare, else weak, obstructed or no_terrain.
const char* terrain_status(const terrain_link& link);
