// SPDX-License-Identifier: GPL-3.0-or-later
// The link budget: what a transmitter, two antennas, their cables and a receiver
// leave over a path's loss, and whether that makes the link work.
#pragma once

// The budget of a link: the transmitter's power and, at each end, the antenna's gain
// and the cables' loss; the receiver's sensitivity; and the fade margin, what a link
// keeps in hand over the sensitivity to be said to work.
struct radio_budget {
    double power_w = 25;
    double gain_dbi = 0;
    double cable_db = 2;
    double sensitivity_dbm = -117;
    double fade_margin_db = 10;
};

// What the budget leaves over a path loss: EIRP + gain - cable - loss - sensitivity.
double margin_db(const radio_budget& budget, double path_loss_db);

// Whether a link works: with the fade margin or more to spare, weak with less, fails
// below the sensitivity; no_terrain when the path could not be judged.
enum link_verdict { link_works, link_weak, link_fails, link_no_terrain };
link_verdict verdict_of_margin(const radio_budget& budget, double margin);
const char* link_verdict_name(link_verdict verdict);
