// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/budget.h"

#include <algorithm>
#include <cmath>

#include "radio/loss.h"
#include "radio/units.h"

double margin_db(const radio_budget& budget, double path_loss_db) {
    double eirp_dbm = 10 * std::log10(budget.power_w * 1000) + budget.gain_dbi - budget.cable_db;
    return eirp_dbm + budget.gain_dbi - budget.cable_db - path_loss_db - budget.sensitivity_dbm;
}

link_verdict verdict_of_margin(const radio_budget& budget, double margin) {
    return margin >= budget.fade_margin_db ? link_works : margin >= 0 ? link_weak : link_fails;
}

const char* link_verdict_name(link_verdict verdict) {
    static const char* const names[] = {"works", "weak", "fails", "no_terrain"};
    return names[verdict];
}

double budget_radius_miles(const radio_budget& budget, double frequency_mhz) {
    double far = most_budget_miles * metres_per_mile;
    if (margin_db(budget, free_space_loss_db(frequency_mhz, far)) >= 0) return most_budget_miles;
    double near = 1;  // the loss only grows with the distance: halving finds where the margin runs out
    for (int i = 0; i < 60; ++i) {
        double mid = std::sqrt(near * far);
        (margin_db(budget, free_space_loss_db(frequency_mhz, mid)) >= 0 ? near : far) = mid;
    }
    return std::max(0.01, near / metres_per_mile);
}
