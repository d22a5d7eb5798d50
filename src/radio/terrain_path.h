// SPDX-License-Identifier: GPL-3.0-or-later
// Links judged over the ground of a DEM: the profile of the great circle between two
// sites read from the DEM, and its figures by the radio model.
#pragma once

#include <vector>

#include "radio/dem.h"
#include "radio/link_figures.h"

// A link's profile is no_terrain, by default, when more than this per cent of the
// DEM's cells it crosses are voids (default_max_voids_pct, with the settings).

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
    // The DEM's cells the profile was interpolated from, and the voids among them;
    // more voids than max_voids_pct per cent of them make it no_terrain, its figures
    // still found.
    int void_cells = 0, cells = 0;
    double max_voids_pct = default_max_voids_pct;
    bool too_many_voids = false;
    bool figured_over_voids = false;  // no_terrain for its voids, its figures found all the same
    size_t void_first = 0, void_last = 0;  // the samples from the first to the last that touched a void
    bool uncovered = false;  // no_terrain because a point lies outside the DEM
    lat_lon uncovered_at{};  // the first such point from A
    double uncovered_miles = 0;
};

// The path's profile from the DEM, sampled at the DEM's spacing at its ends (no
// coarser than 3", no finer than 1"), or in steps of about step_m when that is
// coarser; points gets the samples' positions when given. The link's sample and cell
// counts are set in link, and its no_terrain verdict with the first uncovered point;
// false when the DEM does not give the path (a point outside it, or voids only). A
// profile with more than max_voids_pct per cent of its cells void is read whole, its
// voids filled, and marked too_many_voids.
bool read_profile(dem_cursor& cursor, path_end a, path_end b, double frequency_mhz, double k, double max_voids_pct,
                  path_profile& profile, terrain_link& link, std::vector<lat_lon>* points = nullptr,
                  double step_m = 0);

// The link between two ends, judged over the DEM (its profile in the settings' sample
// step when they give one), as far as the detail asked.
// The profile is kept in profile when given. A profile over too many voids has its
// figures and the verdict no_terrain.
terrain_link judge_link(dem_cursor& cursor, path_end a, path_end b, double frequency_mhz,
                        const terrain_settings& settings, link_detail detail, path_profile* profile = nullptr,
                        std::vector<lat_lon>* points = nullptr);

// The number of steps of the path's profile: the DEM's spacing at its ends, no
// coarser than 3" and no finer than 1", so that a path has at most some 650,000
// samples (half the Earth's circumference at 1").
size_t profile_steps(const dem_set& dem, lat_lon a, lat_lon b);
