// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the planner as its command's routine is given it: the command line, what
// was read for it, the form to write, and where to.
#pragma once

#include <cstdio>
#include <string>

#include "commands/check_options.h"
#include "inputs/check_inputs.h"

struct check_run {
    const check_options& options;
    const check_inputs& inputs;
    std::string format;  // the command's form: --format's, else its first
    FILE* out;
    FILE* err;
};

// "packetplan-check: MESSAGE" on the run's standard error; the status of a bad input.
int run_failed(const check_run& run, const std::string& message);

// Whether the paths are judged by the model's area mode, by their length: no DEM and
// --model itm (or model=itm in the configuration).
bool by_length(const check_run& run);
