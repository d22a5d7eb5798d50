// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check: the planner's answers from the program's own files. The whole
// command line, apart from the program's name, runs here, writing to out and err.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads the command line, then what its command's row needs, each file once, and
// hands the record to the command's routine; the exit status.
int run_check(const std::vector<std::string>& words, FILE* out, FILE* err);
