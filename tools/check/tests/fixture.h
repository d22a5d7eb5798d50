// SPDX-License-Identifier: GPL-3.0-or-later
// Small fixtures the tests write: files in a scratch directory of the test process's
// own, removed when the process ends, and server sets read from them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "channel_plan.h"
#include "scratch_dir.h"
#include "server_set.h"

inline std::string write_file(const std::string& name, const std::string& content) {
    std::string path = test_dir() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// The server set of a list with this content, read with the program's plan.
inline server_set set_of(const std::string& content) {
    use_plan(program_plan());
    server_set set;
    std::string error;
    EXPECT_TRUE(read_server_set(write_file("list.pln", content), set, error)) << error;
    return set;
}
