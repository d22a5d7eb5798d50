// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/budget.h"

#include <cmath>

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
