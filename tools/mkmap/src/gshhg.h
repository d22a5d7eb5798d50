// SPDX-License-Identifier: GPL-3.0-or-later
// Reading GSHHG binned netCDF files: coastlines and lakes (binned_GSHHS_*), borders
// (binned_border_*) and rivers (binned_river_*).
#pragma once

#include <string>
#include <vector>

#include "lines.h"

// The segments of the levels from min_level to max_level in the bins that meet the box
// (degrees, longitudes east positive; west may lie below -180 and east above 180), in
// longitudes continuous across the box. Pieces cut at bin edges are joined again.
bool read_gshhg(const std::string& path, double west, double south, double east, double north, int min_level,
                int max_level, std::vector<degree_line>& lines, std::string& error);
