// SPDX-License-Identifier: GPL-3.0-or-later
// Links judged over the ground of a DEM: the profile of the great circle between two
// sites read from the DEM, and its figures by the radio model.
#pragma once

#include <vector>

#include "radio/dem.h"
#include "radio/link_figures.h"

// A link's profile is no_terrain when more than this share of its samples are voids.
constexpr double most_voids = 0.05;

// One end of a path: its position and its antenna above the ground.
struct path_end {
    lat_lon at;
    double antenna_ft;
};

struct terrain_link {
    link_figures figures;  // verdict no_terrain when the DEM does not give the path
    double distance_miles = 0;
    double ground_a_ft = 0, ground_b_ft = 0;
    lat_lon worst_at{};  // the worst point and its figures
    double worst_miles = 0, worst_ground_ft = 0, worst_clearance_ft = 0;
    int void_samples = 0, samples = 0;
    bool uncovered = false;  // no_terrain because a point lies outside the DEM
    lat_lon uncovered_at{};  // the first such point from A
    double uncovered_miles = 0;
};

// The path's profile from the DEM, sampled at the DEM's spacing at its ends (no
// coarser than 3"), or in steps of about step_m when that is coarser; points gets the
// samples' positions when given. The link's sample counts, and its no_terrain verdict
// with the first uncovered point, are set in link; false when the DEM does not give
// the path.
bool read_profile(dem_cursor& cursor, path_end a, path_end b, double frequency_mhz, double k, path_profile& profile,
                  terrain_link& link, std::vector<lat_lon>* points = nullptr, double step_m = 0);

// The link between two ends, judged over the DEM (its profile in the settings'
// sample step when they give one); with heights, the antenna heights that would clear
// it too. The profile is kept in profile when given.
terrain_link judge_link(dem_cursor& cursor, path_end a, path_end b, double frequency_mhz,
                        const terrain_settings& settings, bool heights, path_profile* profile = nullptr,
                        std::vector<lat_lon>* points = nullptr);

// The number of steps of the path's profile: the DEM's spacing at its ends, no
// coarser than 3".
size_t profile_steps(const dem_set& dem, lat_lon a, lat_lon b);

// A lower bound of the path loss between two ends whose ground heights are known:
// the loss over ground no higher than the lowest land there is, at the profile's own
// steps. Loss only grows with the ground, so a pair whose margin over this bound is
// negative cannot hear each other over the DEM.
double least_path_loss_db(const dem_set& dem, path_end a, double ground_a_m, path_end b, double ground_b_m,
                          double frequency_mhz, double k);
