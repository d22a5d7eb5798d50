// SPDX-License-Identifier: GPL-3.0-or-later
// A progress line on the standard error stream while a long task runs (a large file
// read, a channel's coverage, a relay's search): on a terminal, one line rewritten in
// place with the share done; elsewhere one line naming the task when announced (the
// map maker's), else nothing, so that a log or a test sees only the answer's lines.
#pragma once

#include <cstdio>
#include <string>

struct progress_line {
    std::string label;
    long long total = 0, done = 0;
    int shown = -1;  // percentage last shown
    bool terminal = false;
    FILE* out = nullptr;
};

// The line of a task of total steps on out (none when out is null).
progress_line start_progress(const std::string& label, long long total, FILE* out = stderr, bool announce = true);
// The share done, when it has changed by a whole per cent.
void show_progress(progress_line& progress, long long done);
// Steps done, from any thread.
void add_progress(progress_line& progress, long long steps);
// The task done, on the terminal.
void end_progress(progress_line& progress);
