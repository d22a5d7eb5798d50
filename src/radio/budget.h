// SPDX-License-Identifier: GPL-3.0-or-later
// The link budget: what a transmitter, two antennas, their cables and a receiver
// leave over a path's loss.
#pragma once

// The budget of a link: the transmitter's power and, at each end, the antenna's gain
// and the cables' loss; the receiver's sensitivity.
struct radio_budget {
    double power_w = 25;
    double gain_dbi = 0;
    double cable_db = 2;
    double sensitivity_dbm = -117;
};

// What the budget leaves over a path loss: EIRP + gain - cable - loss - sensitivity.
double margin_db(const radio_budget& budget, double path_loss_db);
