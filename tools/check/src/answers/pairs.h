// SPDX-License-Identifier: GPL-3.0-or-later
// The search for servers within each other's reach on the same or a neighbour channel.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "geo/distance.h"

struct reach_point {
    lat_lon at;
    double radius_miles;
    long channel_hz;
};

// Every i < j within reach of each other whose channels are the same or neighbour_hz
// apart, found once, from i. The points of each channel and class of radius are put
// in a grid of cells, so that each point compares only those of its own and its
// neighbour channels in cells within its reach, never all pairs.
//
// The points are searched in blocks of consecutive first points, on several threads:
// found(slot, i, j, distance) is called on a worker for the pairs of one block, in the
// order of i, then j; then done(slot) on the calling thread, block after block in the
// order of the points. A slot (0 to pair_search_slots - 1) belongs to one block until
// its done returns, so that what found gathers for a block stays apart from the
// others; only a few blocks are searched ahead of the one done.
constexpr size_t pair_search_slots = 16;
void for_each_pair_in_blocks(const std::vector<reach_point>& points, long neighbour_hz,
                             const std::function<void(size_t, size_t, size_t, double)>& found,
                             const std::function<void(size_t)>& done);
