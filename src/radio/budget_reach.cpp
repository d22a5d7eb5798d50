// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/budget_reach.h"

#include "radio/itm_link.h"
#include "radio/units.h"

double budget_reach_miles(const terrain_settings& settings, double frequency_mhz, double tx_ft, double rx_ft) {
    // The loss grows with the distance but not strictly everywhere (the model's
    // regions meet with small steps): the reach is the last distance still heard
    // before the first that is not.
    double reach = 0.01;
    for (double miles = 0.01; miles <= most_reach_miles; miles *= 1.01) {
        itm_result result = itm_of_length(miles * metres_per_mile, tx_ft * metres_per_foot, rx_ft * metres_per_foot,
                                          frequency_mhz, settings.itm);
        if (result.error != itm_ok || margin_db(settings.budget, result.loss_db) < 0) break;
        reach = miles;
    }
    return reach;
}
