// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress.h"

#include <unistd.h>

#include <cstdio>

progress_line start_progress(const std::string& label, long long total) {
    progress_line progress;
    progress.label = label;
    progress.total = total;
    progress.terminal = isatty(2);
    if (!progress.terminal) fprintf(stderr, "%s ...\n", label.c_str());
    return progress;
}

void show_progress(progress_line& progress, long long done) {
    if (!progress.terminal || progress.total <= 0) return;
    int percent = static_cast<int>(done * 100 / progress.total);
    if (percent == progress.shown) return;
    progress.shown = percent;
    fprintf(stderr, "\r%s %3d%%", progress.label.c_str(), percent);
}

void end_progress(progress_line& progress) {
    if (progress.terminal) fprintf(stderr, "\r%s done\n", progress.label.c_str());
}
