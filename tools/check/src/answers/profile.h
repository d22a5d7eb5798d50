// SPDX-License-Identifier: GPL-3.0-or-later
// profile A B: one path over the DEM, its figures and every sample.
#pragma once

#include <string>

#include "inputs/server_set.h"
#include "inputs/sites.h"
#include "radio/terrain_path.h"

struct profile_answer {
    terrain_site a, b;
    double frequency_mhz = 0;
    path_profile profile;
    terrain_link link;  // no_terrain when the DEM does not give the path
};

// The path between the sites named a and b (aliases or LOCATIONs), their antennas the
// records' unless height_a_ft or height_b_ft is 0 or more; false with a message when a
// site is neither or lies outside every DEM.
bool answer_profile(const server_set& set, bool have_config, const dem_set& dem, const terrain_settings& settings,
                    const std::string& a, const std::string& b, int height_a_ft, int height_b_ft,
                    profile_answer& answer, std::string& error);

// Whether the DEM gives both sites; false with a message naming the one it does not.
bool sites_on_dem(const dem_set& dem, const terrain_site& a, const terrain_site& b, std::string& error);
