// SPDX-License-Identifier: GPL-3.0-or-later
// Coverage over the ground: every cell of a DEM's grid within a radius of a site,
// judged as the radio model judges a link from the site to a receiver standing
// there. The cells are judged by radial sweeps: a profile from the site to each cell
// on the area's edge, read once, judges every cell that lies nearest to that ray.
#pragma once

#include "radio/coverage_grid.h"
#include "radio/terrain_path.h"

// How a site's coverage is judged: its end (the position and the antenna above the
// ground), the receivers' antenna, the frequency, the model and the radius.
struct coverage_job {
    path_end site;
    double rx_ft = 30;
    double frequency_mhz = 145.05;
    terrain_settings settings;
    double radius_m = 0;
};

// Every cell of the grid within the radius of the site, by radial sweeps in threads:
// the line of sight from the running maximum of the elevation angle along each ray,
// the Fresnel clearance from the same ray's profile, and the loss by the settings'
// model: ITM along the ray as a radial (itm_radial), its profile growing with the
// cells' distances, or Bullington's knife edge from the ray's bounds. The cells next to
// the site are judged by their own profiles.
void sweep_coverage(const dem_set& dem, const coverage_grid& grid, const coverage_job& job, coverage_cells& cells);

// The same cells, each judged by its own profile (judge_link): slow, and exact.
void exact_coverage(const dem_set& dem, const coverage_grid& grid, const coverage_job& job, coverage_cells& cells);
