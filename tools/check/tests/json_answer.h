// SPDX-License-Identifier: GPL-3.0-or-later
// The planner's JSON answers read back, for tests that look at their fields.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "run_check.h"

// The run's standard output as JSON; a test failure, and an empty object, when it is
// not JSON.
inline nlohmann::json parse(const run_result& r) {
    try {
        return nlohmann::json::parse(r.out);
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << e.what() << "\n" << r.out << r.err;
        return nlohmann::json::object();
    }
}

inline std::set<std::string> keys_of(const nlohmann::json& object) {
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.insert(it.key());
    return keys;
}
