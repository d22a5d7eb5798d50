// SPDX-License-Identifier: GPL-3.0-or-later
// The planner's answers worked out from a server set: clashes, links and the ranking
// of channels for a new server.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "channel_plan.h"
#include "server_set.h"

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

enum link_status { link_ok, link_out_of_reach, link_no_position };

struct named_link {
    std::string name;  // the entry that finds the partner
    size_t a, b;       // a before b in list order
    double distance_miles, reach_miles;
    link_status status;
};

struct one_sided_entry {
    std::string name;
    size_t server;
};

struct link_report {
    std::vector<named_link> links;
    std::vector<one_sided_entry> one_sided;
};

link_report find_links(const server_set& set);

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

// Every finding of lint: those of reading the list, and link names used by one
// server only.
std::vector<finding> lint_findings(const server_set& set);
