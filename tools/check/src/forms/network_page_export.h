// SPDX-License-Identifier: GPL-3.0-or-later
// export --format html: the network's web page filled from the server list, its links
// and the map of the configuration.
#pragma once

#include <string>

#include "answers/links.h"
#include "answers/terrain_links.h"
#include "forms/network_page.h"
#include "inputs/server_set.h"

// The page's record: every placed server in its kind's colour, every link between two
// placed servers in its status's colour, and the polylines and places of the map's
// text (none when map_text is empty), each colour with its legend.
network_page network_page_of(const server_set& set, const link_report& report, const std::string& map_name,
                             const std::string& map_text);

// The same page with its links in the colours of their verdicts over the terrain (or by
// length): works, weak, fails, no_terrain, and no_position where the link plot cannot
// place an end.
network_page network_page_of(const server_set& set, const terrain_link_report& links, const std::string& map_name,
                             const std::string& map_text);
