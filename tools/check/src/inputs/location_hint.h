// SPDX-License-Identifier: GPL-3.0-or-later
// The sign trap of a LAT,LON on the command line: longitudes are west positive, as in
// the program's files, and a point typed east positive lands half a world away. A
// point far from everything the run knows is told, with the other reading.
#pragma once

#include <string>

#include "inputs/map_inputs.h"
#include "inputs/server_set.h"

// Beyond this many miles from every placed server and from the map's centre, a
// LAT,LON is worth a hint.
constexpr double far_location_miles = 1000;

// The hint for a word of the command line that is a LAT,LON without a hemisphere
// letter on its longitude, not an alias of the list, more than far_location_miles from
// every placed server of set and from the centre of the configuration's map (when the
// run has one): its distance, that longitudes are west positive, and the other reading
// of its longitude. Empty for any other word, or when there is nothing to measure from.
std::string far_location_hint(const std::string& word, const server_set& set, bool have_config,
                              const map_inputs& maps);
