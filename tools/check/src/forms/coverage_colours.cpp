// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/coverage_colours.h"

#include <cmath>
#include <iterator>

const margin_band margin_bands[4] = {{20, 10, 2, "margin 20 dB or more"},
                                     {10, 11, 3, "10 to 20 dB"},
                                     {0, 14, 6, "0 to 10 dB"},
                                     {-INFINITY, 12, 4, "below 0 dB: not heard"}};

const int channel_colours[10] = {9, 10, 11, 13, 14, 12, 3, 2, 5, 6};

int channel_server_colour(const coverage_area& area, size_t s) {
    return area.servers[s].same ? channel_colours[s % std::size(channel_colours)] : 7;
}

int margin_colour(double margin, bool in_sight) {
    for (const margin_band& b : margin_bands)
        if (margin >= b.from_db) return in_sight ? b.colour : b.beyond;
    return 0;
}

int cell_colour(const coverage_area& area, const radio_budget& budget, size_t i, bool hatch) {
    float loss = area.cells.loss[i];
    if (std::isnan(loss)) return 0;
    double margin = margin_db(budget, loss);
    if (!area.channel) return margin_colour(margin, cell_verdict(area.cells.ratio[i], loss) != verdict_obstructed);
    if (margin < 0 || area.best[i] < 0) return 0;
    if (hatch) {
        int column, row;
        area.cells.place(i, column, row);
        for (const coverage_collision& c : area.collisions)
            if (area.servers[c.a].hears(column, row) && area.servers[c.b].hears(column, row)) return hatch_colour;
    }
    return channel_colours[area.best[i] % std::size(channel_colours)];
}
