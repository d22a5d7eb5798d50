// SPDX-License-Identifier: GPL-3.0-or-later
// Named links: the link entries of the list matched as the link plot matches them,
// each link's reach by the radio horizons, and the names one server alone holds.
#pragma once

#include <string>
#include <vector>

#include "inputs/server_set.h"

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

// The named links of the list. A link whose end has no position is no_position; so is
// one whose end is placed by degrees (<...>) unless any_position: the link plot (and so
// the export of the network) places grid squares only, the planner's answers every
// position.
link_report find_links(const server_set& set, bool any_position = false);
