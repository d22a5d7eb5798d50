// SPDX-License-Identifier: GPL-3.0-or-later
// The routines of the planner's commands, each the answer of its command and its
// forms (text, CSV or JSON on the standard output, and the files asked for); each
// returns the exit status.
#pragma once

#include "commands/check_run.h"

int lint_command(const check_run& run);
int clashes_command(const check_run& run);
int links_command(const check_run& run);
int channel_command(const check_run& run);
int profile_command(const check_run& run);
int relay_command(const check_run& run);
int coverage_command(const check_run& run);
int export_command(const check_run& run);
