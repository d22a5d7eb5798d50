// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/budget_reach.h"

#include <algorithm>

#include "radio/itm.h"
#include "radio/units.h"

double budget_reach_miles(const radio_budget& budget, double frequency_mhz, double tx_ft, double rx_ft) {
    itm_area_path path;
    // The model's heights are structural heights of at least half a metre.
    path.antenna_m[0] = std::max(0.5, tx_ft * metres_per_foot);
    path.antenna_m[1] = std::max(0.5, rx_ft * metres_per_foot);
    itm_radio radio;
    radio.frequency_mhz = frequency_mhz;
    const itm_fractions median{itm_broadcast, 50, 50, 50};
    // The loss grows with the distance but not strictly everywhere (the model's
    // regions meet with small steps): the reach is the last distance still heard
    // before the first that is not.
    double reach = 0.01;
    for (double miles = 0.01; miles <= most_reach_miles; miles *= 1.01) {
        path.distance_m = miles * metres_per_mile;
        itm_result result = itm_area(path, radio, median);
        if (result.error != itm_ok || margin_db(budget, result.loss_db) < 0) break;
        reach = miles;
    }
    return reach;
}
