// packetplan-check: channel clashes, a channel for a new server, link reach, list lint
// and export for GIS tools, from packetplan's own files.
#include <cstdio>

#include "check.h"

int main(int argc, char** argv) { return run_check(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr); }
