// SPDX-License-Identifier: GPL-3.0-or-later
// Clashes: the servers on the same or a neighbour channel that reach each other by
// their radio horizons, streamed as they are found or held in a report.
#pragma once

#include <functional>
#include <vector>

#include "inputs/channel_plan.h"
#include "inputs/server_set.h"

struct clash {
    size_t a, b;  // servers, a before b in list order
    channel_relation relation;
    double distance_miles, reach_miles;
};

struct channel_count {
    long channel_hz;
    int servers = 0, clashing_pairs = 0;
};

struct clash_report {
    std::vector<clash> clashes;
    std::vector<channel_count> channels;  // every channel with a placed server, lowest first
};

// Every clash as it is found, so that a list of any size never holds its clashes:
// found(slot, clash) is called on a worker thread for the clashes of a block of first
// servers, in list order of a, then b; then done(slot) on the calling thread, block
// after block in list order (see for_each_pair_in_blocks). Returns the count of every
// channel.
std::vector<channel_count> for_each_clash_in_blocks(const server_set& set,
                                                    const std::function<void(size_t, const clash&)>& found,
                                                    const std::function<void(size_t)>& done);

// The same clashes one after another on the calling thread.
std::vector<channel_count> for_each_clash(const server_set& set, const std::function<void(const clash&)>& found);

// Every clash, held in a report.
clash_report find_clashes(const server_set& set);
