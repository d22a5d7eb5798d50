// SPDX-License-Identifier: GPL-3.0-or-later
// One link judged as the planner and the viewer judge it: its two ends (positions and
// antennas) and its frequency, the model's settings in; its figures over the DEM and
// its verdict out.
#pragma once

#include "radio/terrain_path.h"

// A path's frequency when neither end is a server.
constexpr double default_frequency_mhz = 145.05;

// The frequency of a path: settings' (--freq), else the channel of its first end that
// has one (0 for none), else 145.05 MHz.
double path_frequency_mhz(const terrain_settings& settings, long channel_a_hz, long channel_b_hz);

// An end of a path at a position with an antenna of so many feet; one below the ground
// stands on it.
path_end path_end_at(lat_lon at, int antenna_ft);

// What a link keeps in hand for fading: it works with this margin or more, is weak
// below it down to 0 dB and fails below 0 dB.
constexpr double fade_margin_db = 10;

enum link_verdict { link_works, link_weak, link_fails, link_no_terrain };

// "works", "weak", "fails", "no_terrain".
const char* link_verdict_name(link_verdict verdict);

// The verdict of a link by its margin; no_terrain when the DEM does not give its path.
link_verdict margin_verdict(const terrain_link& link);

struct judged_link {
    terrain_link terrain;  // the figures
    link_verdict verdict;
};

// The link from a to b at frequency_mhz, judged over the DEM by judge_link; with
// heights, the antenna heights that would clear it too; its profile kept in profile
// when given.
judged_link judge_one_link(dem_cursor& cursor, path_end a, path_end b, double frequency_mhz,
                           const terrain_settings& settings, bool heights, path_profile* profile = nullptr);
