// SPDX-License-Identifier: GPL-3.0-or-later
// Server sets read from lists the tests write in the scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "inputs/channel_plan.h"
#include "inputs/server_set.h"
#include "scratch_dir.h"

// The server set of a list with this content, read with the program's plan.
inline server_set set_of(const std::string& content) {
    use_plan(program_plan());
    server_set set;
    std::string error;
    EXPECT_TRUE(read_server_set(write_file("list.pln", content), set, error)) << error;
    return set;
}
