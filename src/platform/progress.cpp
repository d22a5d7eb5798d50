// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/progress.h"

#include <unistd.h>

#include <mutex>

namespace {

// The threads of a task add their steps one at a time, and one line is written at once.
std::mutex writing;

void show_locked(progress_line& progress, long long done) {
    if (!progress.terminal || progress.total <= 0) return;
    int percent = static_cast<int>(done * 100 / progress.total);
    if (percent == progress.shown) return;
    progress.shown = percent;
    fprintf(progress.out, "\r%s %3d%%", progress.label.c_str(), percent);
    fflush(progress.out);
}

}  // namespace

progress_line start_progress(const std::string& label, long long total, FILE* out, bool announce) {
    progress_line progress;
    progress.label = label;
    progress.total = total;
    progress.out = out;
    progress.terminal = out && isatty(fileno(out));
    if (out && !progress.terminal && announce) fprintf(out, "%s ...\n", label.c_str());
    return progress;
}

void show_progress(progress_line& progress, long long done) {
    std::lock_guard<std::mutex> hold(writing);
    show_locked(progress, done);
}

void add_progress(progress_line& progress, long long steps) {
    std::lock_guard<std::mutex> hold(writing);
    progress.done += steps;
    show_locked(progress, progress.done);
}

void end_progress(progress_line& progress) {
    std::lock_guard<std::mutex> hold(writing);
    if (progress.terminal) fprintf(progress.out, "\r%s done\n", progress.label.c_str());
}
