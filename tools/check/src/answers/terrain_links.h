// SPDX-License-Identifier: GPL-3.0-or-later
// links over the terrain: every named link between placed servers judged over the DEM,
// with the heights that would clear it; or by the model's area mode, by its length,
// without a DEM.
#pragma once

#include <utility>
#include <vector>

#include "answers/links.h"
#include "radio/terrain_path.h"

struct terrain_link_report {
    link_report report;                // the links and the one-sided names, as without a DEM
    std::vector<terrain_link> terrain;  // beside report.links; nothing for a link without a position
    int verdicts[4] = {0, 0, 0, 0};    // the links of each link_verdict, those without a position left out
    int clearances[4] = {0, 0, 0, 0};  // and of each clearance verdict (no_terrain: not judged or by length)
    bool findings = false;             // a link that fails, or a one-sided name
};

// Over the DEM, or by length where dem is null.
terrain_link_report judge_named_links(const server_set& set, const dem_set* dem, const terrain_settings& settings);
