// packetplan-check: channel clashes, a channel for a new server, link reach, list lint
// and export for GIS tools, from packetplan's own files.
#include <cstdio>
#include <new>

#include "check.h"

int main(int argc, char** argv) {
    try {
        return run_check(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
    } catch (const std::bad_alloc&) {
        // A list too large for the memory there is: said in one line, never an abort.
        fflush(stdout);
        fputs("packetplan-check: out of memory: the list needs more memory than there is\n", stderr);
        return status_bad;
    }
}
