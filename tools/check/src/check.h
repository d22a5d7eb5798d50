// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check: the planner's answers from the program's own files. The whole
// command line, apart from the program's name, runs here, writing to out and err.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "answers.h"
#include "geo/geo.h"

// Exit statuses, as linters have them.
constexpr int status_clean = 0;     // nothing found
constexpr int status_findings = 1;  // lint errors, clashes, out-of-reach or one-sided links
constexpr int status_bad = 2;       // bad usage, or an input that cannot be read

// A LOCATION of the command line: a grid square, LAT,LON or home. False with a
// message when it is none of them.
bool parse_location(const std::string& text, bool have_config, lat_lon& at, std::string& error);

// The six characters of the grid square of a position.
std::string grid_of(lat_lon at);

// The text table of the link names that one server alone holds, after a blank line
// when links were listed; nothing when there are none.
void print_one_sided(const server_set& set, const link_report& report, FILE* out);

int run_check(const std::vector<std::string>& words, FILE* out, FILE* err);

extern const char* const check_usage;
