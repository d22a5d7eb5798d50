// SPDX-License-Identifier: GPL-3.0-or-later
// A path as the planner and the viewer both take it before judge_link judges it: its
// two ends (positions and antennas) and its frequency.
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
