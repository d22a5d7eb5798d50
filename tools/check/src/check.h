// packetplan-check: the planner's answers from the program's own files. The whole
// command line, apart from the program's name, runs here, writing to out and err.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Exit statuses, as linters have them.
constexpr int status_clean = 0;     // nothing found
constexpr int status_findings = 1;  // lint errors, clashes, out-of-reach or one-sided links
constexpr int status_bad = 2;       // bad usage, or an input that cannot be read

int run_check(const std::vector<std::string>& words, FILE* out, FILE* err);

extern const char* const check_usage;
