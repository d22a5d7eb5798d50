// SPDX-License-Identifier: GPL-3.0-or-later
// lint's findings: every record the program would skip, cut or misread, the link names
// one server alone holds, and with a DEM the elevations it contradicts.
#pragma once

#include <vector>

#include "inputs/server_set.h"
#include "radio/dem.h"

// Every finding of lint: those of reading the list, and link names used by one
// server only.
std::vector<finding> lint_findings(const server_set& set);

// lint's warnings of the DEM: a record's elevation ({ELEV/HEIGHT}, when not 0) more
// than 100 ft from the DEM's ground at its position.
std::vector<finding> elevation_findings(const server_set& set, const dem_set& dem);

// The findings of lint (those of the DEM too when given), in line order, and how many
// are errors.
struct lint_report {
    std::vector<finding> findings;
    int errors = 0;
};
lint_report lint_answer(const server_set& set, const dem_set* dem);
