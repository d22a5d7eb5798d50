// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check run as a user runs it: a command line in a directory of the test's
// scratch directory, its output and errors kept apart.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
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
