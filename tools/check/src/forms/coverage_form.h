// SPDX-License-Identifier: GPL-3.0-or-later
// The forms of coverage: the site's (or the channel's) figures, the areas of each
// verdict, the places and, with --channel, the servers and the collision areas, as
// text, CSV (one table, a row column telling the rows apart) or JSON.
#pragma once

#include <cstdio>
#include <string>

#include "answers/coverage.h"

void write_coverage(const coverage_area& area, const server_set& set, const std::string& format, FILE* out);
