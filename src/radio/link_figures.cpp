// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/link_figures.h"

#include <cmath>

#include "radio/itm_link.h"
#include "radio/loss.h"
#include "radio/units.h"

// Turns a profile, or a bare length, into a link's figures. The settings' model gives the loss,
// margin and verdict first, because the margin may decide whether the clearance is worked out at
// all. Antenna heights come last, from a search that repeats the clearance on a copy of the
// profile.
const char* loss_model_name(loss_model model) { return model == model_itm ? "itm" : "bullington"; }

const char* itm_mode_name(itm_mode mode) {
    return mode == itm_line_of_sight ? "line_of_sight" : mode == itm_diffraction ? "diffraction" : "troposcatter";
}

int clear_height_ft(const path_profile& p, bool at_b) {
    // The clearance of every point grows with either antenna, so the heights that
    // clear the path are all those from the smallest one up: found by halving.
    path_profile trial = p;
    // A reference into the copy: each trial height written here is what clearance_of then sees.
    double& antenna = at_b ? trial.antenna_b_m : trial.antenna_a_m;
    auto clears = [&](int feet) {
        antenna = feet * metres_per_foot;
        double ratio = clearance_of(trial).ratio;
        // NaN counts as clear, as it does for the verdict in judge_profile.
        return std::isnan(ratio) || ratio >= 0.6;
    };
    if (!clears(clear_height_limit_ft)) return -1;
    int low = 0, high = clear_height_limit_ft;  // high clears
    if (clears(low)) return low;
    // low fails and high clears throughout, so they end one foot apart with high the answer. If 37
    // ft is the smallest, the last steps leave low at 36 and high at 37.
    while (high - low > 1) {
        int mid = (low + high) / 2;
        (clears(mid) ? high : low) = mid;
    }
    return high;
}

link_figures judge_profile(const path_profile& p, const terrain_settings& settings, link_detail detail) {
    link_figures f;
    f.model = settings.model;
    if (settings.model == model_itm) {
        itm_scratch scratch;
        take_itm_answer(itm_of_profile(p, settings.itm, scratch), p.frequency_mhz, p.distance_m.back(), settings, f);
    } else {
        f.free_space_db = free_space_loss_db(p.frequency_mhz, p.distance_m.back());
        f.diffraction_db = bullington_loss_db(p);
        f.path_loss_db = f.free_space_db + f.diffraction_db;
        f.margin_db = margin_db(settings.budget, f.path_loss_db);
        f.verdict = verdict_of_margin(settings.budget, f.margin_db);
    }
    // A NaN margin fails this test too, leaving the clearance unset under
    // detail_clearance_if_heard.
    if (detail != detail_clearance_if_heard || f.margin_db >= 0) {
        f.clearance = clearance_of(p);
        f.clearance_verdict = std::isnan(f.clearance.ratio) ? verdict_clear : verdict_of(f.clearance.ratio);
    }
    if (detail == detail_clear_heights) {
        f.clear_height_a_ft = clear_height_ft(p, false);
        f.clear_height_b_ft = clear_height_ft(p, true);
    }
    return f;
}

link_figures judge_length(double distance_m, double antenna_a_m, double antenna_b_m, double frequency_mhz,
                          const terrain_settings& settings) {
    link_figures f;
    // The area mode belongs to this model, so settings.model is not consulted; the clearance
    // verdict keeps its starting verdict_no_terrain.
    f.model = model_itm;
    f.by_length = true;
    take_itm_answer(itm_of_length(distance_m, antenna_a_m, antenna_b_m, frequency_mhz, settings.itm), frequency_mhz,
                    distance_m, settings, f);
    return f;
}
