// SPDX-License-Identifier: GPL-3.0-or-later
// A scratch directory of the test process's own, removed when the process ends, so
// that tests run in parallel (ctest runs each test in a process of its own) never
// share a file; files written there, and a file's bytes read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string test_dir() {
    static std::string dir = [] {
        std::string pattern = testing::TempDir() + "packetplan-test-XXXXXX";
        if (!mkdtemp(pattern.data())) return testing::TempDir();
        static std::string made = pattern;
        std::atexit([] { std::filesystem::remove_all(made); });
        return pattern + "/";
    }();
    return dir;
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Writes content to name in the scratch directory, its directories made; its path.
inline std::string write_file(const std::string& name, const std::string& content) {
    std::string path = test_dir() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}
