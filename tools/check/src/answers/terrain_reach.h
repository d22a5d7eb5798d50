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

// Whether the pair cannot hear each other over any ground, by a bound of the loss
// from below that is sound for the settings' model: under Bullington the loss over
// ground no higher than the lowest land there is (ground raised anywhere only steepens
// the rays to the knife edge). The Irregular Terrain Model has no such bound (its loss
// rises and falls with the ground's irregularity and the foregrounds' slopes), so no
// pair is dismissed under it.
bool surely_unheard(const dem_set& dem, const terrain_settings& settings, path_end a, double ground_a_m, path_end b,
                    double ground_b_m, double frequency_mhz);
