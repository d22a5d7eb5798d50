// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of a coverage, of the program's sixteen, for every form that paints its
// cells (the picture over the map, the KML's overlay, the web page's): the bands of
// the margin, light in line of sight and dark beyond it, and with --channel the
// servers' colours and the collisions' hatching.
#pragma once

#include <cstddef>

#include "answers/coverage.h"
#include "radio/budget.h"

struct margin_band {
    double from_db;
    int colour, beyond;
    const char* name;
};
// From the strongest down; the last takes every margin below 0 dB.
extern const margin_band margin_bands[4];

// The servers' colours with --channel, in turn, and that of a collision's hatching.
extern const int channel_colours[10];
constexpr int hatch_colour = 15;

// The colour of a server of the channel: its own in turn, grey for a neighbour.
int channel_server_colour(const coverage_area& area, size_t s);

// The band's colour of a margin: in_sight the light one, else the dark.
int margin_colour(double margin, bool in_sight);

// The colour of the cell at index i of the area's cells, 0 for none (no terrain, or
// with --channel no server of its own heard there); hatched, where two servers
// collide, when hatch says the cell lies on the hatching's lines.
int cell_colour(const coverage_area& area, const radio_budget& budget, size_t i, bool hatch);
