// SPDX-License-Identifier: GPL-3.0-or-later
// Which servers of the list a new server would hear over the DEM (or, without one, by
// the model's area mode), for channel's ranking.
#pragma once

#include <string>
#include <vector>

#include "inputs/server_set.h"
#include "radio/terrain_path.h"

// Whether a new server at a position with an antenna of height_ft hears each server
// of the list (margin >= 0 over the DEM; by the horizons where the DEM does not give
// the path; by length where dem is null); false with a message when the position lies
// outside every DEM.
bool terrain_reach(const server_set& set, const dem_set* dem, const terrain_settings& settings, lat_lon at,
                   int height_ft, std::vector<char>& heard, std::string& error);

// Whether the pair cannot hear each other over any ground, by the least loss of the
// settings' model (radio/loss_bound.h): no profile is read for it.
bool surely_unheard(const terrain_settings& settings, path_end a, path_end b, double frequency_mhz);
