// SPDX-License-Identifier: GPL-3.0-or-later
// coverage SITE and coverage --channel MHZ: where a server is heard over the DEM,
// which of the map's places it serves, and where two servers on one channel that do
// not hear each other are both heard. The answer holds the grid and its cells'
// figures, the places judged there and, with --channel, the servers of the channel and
// where two of them collide, for the answer's text and for its files alike.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "inputs/map_inputs.h"
#include "inputs/server_set.h"
#include "inputs/sites.h"
#include "radio/coverage_sweep.h"

// A place of the map, judged from the site (or from each server of the channel).
struct coverage_place {
    std::string name;
    lat_lon at;
    link_verdict verdict = link_no_terrain;           // whether the link to it works
    terrain_verdict clearance = verdict_no_terrain;  // and its Fresnel clearance
    double margin_db = 0;
    int server = -1;                // with --channel: the best server, an index of coverage_area::servers
    std::vector<double> margins;    // with --channel: from each server; NaN where not judged
};

// A server of the channel.
struct coverage_server {
    size_t record;      // in the list
    bool same;          // on the channel; otherwise on a neighbour channel
    double ground_ft;
    int height_ft;
    double heard_sq_miles = 0, served_sq_miles = 0;
    coverage_cells cells;           // its own window of the grid: the figures freed once merged
    std::vector<bool> heard;        // each cell of the window: heard with a margin of 0 dB or more
    bool hears(int column, int row) const { return cells.has(column, row) && heard[cells.index(column, row)]; }
};

struct coverage_collision {
    size_t a, b;  // indexes of coverage_area::servers
    double sq_miles = 0;
    std::vector<size_t> places;  // indexes of coverage_area::places
};

// The answer: the grid, the figures of each cell (with --channel the best server's),
// the places and, with --channel, the servers and the collision areas.
struct coverage_area {
    terrain_site site;
    double ground_ft = 0;
    double frequency_mhz = 0, radius_miles = 0;
    terrain_settings settings;  // the model, its inputs and the budget the cells were judged by
    int rx_height_ft = 30;
    coverage_grid grid;
    coverage_cells cells;
    std::vector<int> best;  // with --channel: the best server of each cell of cells, -1 for none
    long cells_judged = 0;
    double sq_miles[3] = {0, 0, 0};           // clear, marginal, obstructed
    double verdict_sq_miles[3] = {0, 0, 0};   // works, weak, fails (with --channel the best server's)
    double heard_sq_miles = 0;                // where the margin is 0 dB or more: works and weak
    std::vector<coverage_place> places;
    bool channel = false;
    long channel_hz = 0;
    std::vector<coverage_server> servers;
    std::vector<coverage_collision> collisions;
    int refined = 1;       // each DEM cell judged in refined x refined parts, coarser than 3"
    double merged = 1;     // every merged-th DEM cell each way, finer than 1"
    int coarser = 1;       // every coarser-th cell each way, to stay within the time
    double area_cells = 0;  // the cells of the area before it was made coarser
};

// What coverage is asked: a site (an alias or a LOCATION) or a channel's servers, the
// antenna that takes the place of each record's (-1: none), the receivers', the
// radius (0: the budget's reach over the model, within the DEM's extent) and the model.
struct coverage_request {
    std::string site;
    bool channel = false;
    double channel_mhz = 0;
    int height_ft = -1;
    int rx_height_ft = 30;
    double radius_miles = 0;
    terrain_settings settings;
    FILE* progress = nullptr;  // with --channel, where the servers' sweeps are told when it is a terminal
};

// The coverage; false with a message when the site is neither an alias nor a
// LOCATION, a site lies outside every DEM or the channel has no placed server.
bool answer_coverage(const server_set& set, bool have_config, const dem_set& dem, const map_inputs& maps,
                     const coverage_request& request, coverage_area& area, std::string& error);
