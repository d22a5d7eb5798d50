// SPDX-License-Identifier: GPL-3.0-or-later
// The planner's standard output, through a stream that remembers a failed write, so
// that a full disk or a closed pipe is told and never ends as if all had been written.
#pragma once

#include <cstdio>

// A stream that writes to the file descriptor fd and keeps the reason of its first
// failed write, so that a failure the stream's buffering would hide is still known.
FILE* checked_output(int fd);

// Flushes and closes the checked stream and closes fd; a failed write, flush or close
// is one line on err (naming what) and status 2 in place of status; a pipe whose
// reader has gone is status 2 without a word.
int close_checked_output(FILE* out, int fd, const char* what, FILE* err, int status);
