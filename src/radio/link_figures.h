// SPDX-License-Identifier: GPL-3.0-or-later
// A link's figures over its profile: the clearance verdict, the losses, the budget's
// margin and the antenna heights that would clear the path.
#pragma once

#include "radio/budget.h"
#include "radio/profile.h"

struct link_figures {
    terrain_verdict verdict = verdict_no_terrain;
    path_clearance clearance{};
    double free_space_db = 0, diffraction_db = 0, path_loss_db = 0, margin_db = 0;
    int clear_height_a_ft = -1, clear_height_b_ft = -1;  // -1: more than 1000 ft
};

constexpr int clear_height_limit_ft = 1000;

// The smallest whole number of feet (0 to 1000) of antenna at B (at_b) or at A, the
// other kept, that makes the path clear; -1 when none does.
int clear_height_ft(const path_profile& p, bool at_b);

// Everything of the link; the clear heights only when asked, as they cost a search.
link_figures judge_profile(const path_profile& p, const radio_budget& budget, bool heights);
