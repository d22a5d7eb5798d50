// SPDX-License-Identifier: GPL-3.0-or-later
// How every path is judged: the model of its loss and that model's inputs, the
// effective Earth radius of its clearance, its frequency and the link budget.
#pragma once

#include "radio/budget.h"
#include "radio/itm.h"
#include "radio/profile.h"

// The model of a path's loss over its profile: the Longley-Rice Irregular Terrain Model,
// or free space and one knife edge by the Bullington method.
enum loss_model { model_itm, model_bullington };
const char* loss_model_name(loss_model model);  // "itm", "bullington"

// The name of the region of ITM's reference attenuation: line_of_sight, diffraction,
// troposcatter.
const char* itm_mode_name(itm_mode mode);

// The Irregular Terrain Model's inputs beside the path and the frequency: the ground,
// the polarisation, the atmosphere and its climate, and the fractions of time and of
// situations the loss is asked for. The defaults are NTIA Report 82-100's average
// ground and continental temperate climate at N0 = 301 N-units.
struct itm_inputs {
    itm_polarisation polarisation = itm_vertical;
    double permittivity = 15;     // relative
    double conductivity = 0.005;  // S/m
    double n0 = 301;              // N-units, reduced to sea level
    itm_climate climate = itm_continental_temperate;
    double time_pct = 50, confidence_pct = 50;
    double delta_h_m = 90;  // terrain irregularity of a path known by its length only (area mode)
};

// A path is no_terrain, by default, when more than this per cent of the DEM's cells it
// crosses are voids.
constexpr double default_max_voids_pct = 5;

// How every path is judged: the effective Earth radius factor of the clearance (and of
// Bullington's profile), a frequency for every path (0: each link's own), the budget,
// the model, the profiles' step and the share of void cells a path may cross.
struct terrain_settings {
    double k = default_k_factor;
    double frequency_mhz = 0;
    radio_budget budget;
    loss_model model = model_itm;
    itm_inputs itm;
    // The profiles' step in metres, when a coarser one than the DEM's will do (a first
    // look at many paths); 0: the DEM's spacing.
    double sample_step_m = 0;
    double max_voids_pct = default_max_voids_pct;  // the share of void cells a path may cross
};
