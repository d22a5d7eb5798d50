// SPDX-License-Identifier: GPL-3.0-or-later
// A progress line on the standard error stream while a large file is read: a line
// rewritten in place on a terminal, a single line otherwise.
#pragma once

#include <string>

struct progress_line {
    std::string label;
    long long total = 0;
    int shown = -1;  // percentage last shown
    bool terminal = false;
};

progress_line start_progress(const std::string& label, long long total);
void show_progress(progress_line& progress, long long done);
void end_progress(progress_line& progress);
