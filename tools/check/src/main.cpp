// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check: channel clashes, a channel for a new server, link reach, list lint
// and export for GIS tools, from packetplan's own files.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

#include "commands/checked_output.h"
#include "commands/exit_status.h"
#include "commands/run_check.h"

int main(int argc, char** argv) {
    // A reader that closes the pipe early (head) ends the answer with status 2, as
    // any other failed write does, not with a signal.
    signal(SIGPIPE, SIG_IGN);
    // The answers go through a stream that remembers a failed write, so that a full
    // disk or a closed pipe is told and never ends as if all had been written.
    FILE* out = checked_output(STDOUT_FILENO);
    if (!out) {
        fprintf(stderr, "packetplan-check: cannot write the standard output: %s\n", strerror(errno));
        return status_bad;
    }
    int status;
    try {
        status = run_check(std::vector<std::string>(argv + 1, argv + argc), out, stderr);
    } catch (const std::bad_alloc&) {
        // A list too large for the memory there is: said in one line, never an abort.
        fflush(out);
        fputs("packetplan-check: out of memory: the list needs more memory than there is\n", stderr);
        status = status_bad;
    }
    return close_checked_output(out, STDOUT_FILENO, "the standard output", stderr, status);
}
