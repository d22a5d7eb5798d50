// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking of the plan's channels for a new server: the servers each would have in
// reach on it and on its neighbours.
#pragma once

#include "radio/radio_settings.h"

#include <functional>
#include <vector>

#include "inputs/server_set.h"

struct channel_rank {
    long channel_hz;
    int same_in_reach = 0, neighbour_in_reach = 0;
    int score = 0;
    double nearest_same_miles = -1;  // nearest server on the channel anywhere; -1 for none
    std::vector<size_t> servers;     // in reach on it or its neighbours, nearest first
};

// Weights of the score: a server on the channel itself in reach, and one on a
// neighbour channel in reach. The lowest score ranks first.
constexpr int same_weight = 10;
constexpr int neighbour_weight = 3;

// A server is in reach of the new one by the radio horizons, or by reaches(server)
// when it is given (the terrain's judgement).
std::vector<channel_rank> rank_channels(const server_set& set, lat_lon at, int height_ft,
                                        const std::function<bool(size_t)>& reaches = nullptr);

// The answer of channel: the ranking for a new server at a position, its antenna, and
// whether "in reach" was judged over the terrain.
struct channel_answer {
    lat_lon at;
    int height_ft;
    bool over_terrain;
    std::vector<channel_rank> ranking;
    const terrain_settings* settings = nullptr;  // over the terrain: how the paths were judged
    bool by_length = false;                      // by the model's area mode, no DEM
};
