// SPDX-License-Identifier: GPL-3.0-or-later
// A link's figures over its profile: whether it works by the model's loss and the
// budget, its Fresnel clearance, the losses, the margin and the antenna heights that
// would clear the path.
#pragma once

#include "radio/radio_settings.h"

// What the Irregular Terrain Model found of a path beside its loss: the region of the
// reference attenuation, that attenuation, the terrain irregularity, the horizons seen
// from A and from B (their distances and elevation angles), the effective heights,
// and the fractions the loss was asked for.
struct itm_figures {
    itm_mode mode = itm_line_of_sight;
    double reference_db = 0;
    double delta_h_m = 0;
    double horizon_m[2] = {0, 0};
    double horizon_angle_rad[2] = {0, 0};
    double effective_m[2] = {0, 0};
    double time_pct = 50, confidence_pct = 50;
    unsigned warnings = 0;  // itm_warning bits
};

struct link_figures {
    link_verdict verdict = link_no_terrain;                  // whether the link works, by its margin
    terrain_verdict clearance_verdict = verdict_no_terrain;  // the first Fresnel zone's; no_terrain: no profile
    path_clearance clearance{};
    loss_model model = model_bullington;
    bool by_length = false;  // by the model's area mode, the path known by its length only
    // Free space, what the model adds to it (Bullington's knife edge; under ITM its
    // attenuation relative to free space in the region of itm.mode), their sum and what
    // the budget leaves.
    double free_space_db = 0, diffraction_db = 0, path_loss_db = 0, margin_db = 0;
    int clear_height_a_ft = -1, clear_height_b_ft = -1;  // -1: more than 1000 ft
    itm_figures itm;                                      // under model_itm
};

constexpr int clear_height_limit_ft = 1000;

// The smallest whole number of feet (0 to 1000) of antenna at B (at_b) or at A, the
// other kept, that makes the path clear; -1 when none does.
int clear_height_ft(const path_profile& p, bool at_b);

// What a judgement figures beside the model's loss, margin and verdict.
enum link_detail {
    // The Fresnel clearance only when the margin is 0 dB or more (else left as it
    // starts): for the many pairs of which only those that hear each other are told.
    detail_clearance_if_heard,
    detail_clearance,
    detail_clear_heights,  // the clearance and the antenna heights that clear the path, found by a search
};

// Everything of the link by the settings' model, as far as the detail asked.
link_figures judge_profile(const path_profile& p, const terrain_settings& settings, link_detail detail);

// A link known by its length and its antennas only (no DEM), by the Irregular Terrain
// Model's area mode with the settings' terrain irregularity: no clearance.
link_figures judge_length(double distance_m, double antenna_a_m, double antenna_b_m, double frequency_mhz,
                          const terrain_settings& settings);
