// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check run as a user runs it: a command line in a directory of the test's
// scratch directory, its output and errors kept apart.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "scratch_dir.h"

struct run_result {
    int status;
    std::string out, err;
};

// Runs a command line in dir (test_dir() + dir, made when missing).
inline run_result run_in(const std::string& dir, const std::string& command_line) {
    std::string where = test_dir() + dir;
    std::filesystem::create_directories(where);
    std::string command = "cd '" + where + "' && " + command_line + " >run.out 2>run.err";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(where + "/run.out"), slurp(where + "/run.err")};
}

inline run_result check(const std::string& dir, const std::string& arguments) {
    return run_in(dir, "'" CHECK "' " + arguments);
}

// A mistake as the planner reports one: status 2 and a single line on standard error
// that holds message.
inline void expect_mistake(const run_result& r, const std::string& message) {
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// The files of the working directory (named without a leading "/") that a run of the
// planner in dir opens, with how many times each, as strace sees the run; the
// directory itself and the temporary files of replacements left out. False when
// strace cannot be run here.
inline bool files_opened(const std::string& dir, const std::string& arguments, std::map<std::string, int>& opened,
                         run_result& result) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) return false;
    result = run_in(dir, "strace -f -qq -e trace=open,openat -o trace.txt '" CHECK "' " + arguments);
    std::istringstream lines(slurp(test_dir() + dir + "/trace.txt"));
    for (std::string line; std::getline(lines, line);) {
        size_t quote = line.find('"');
        if (quote == std::string::npos || line.find("= -1") != std::string::npos) continue;
        std::string name = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
        if (name.empty() || name[0] == '/' || name == "." || name.find(".packetplan-tmp") != std::string::npos) continue;
        ++opened[name];
    }
    return true;
}
