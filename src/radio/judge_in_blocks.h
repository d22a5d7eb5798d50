// SPDX-License-Identifier: GPL-3.0-or-later
// Many paths judged on every core a block at a time, each link handed over in order
// on the calling thread, so that a list of any size holds no more than a block of
// links beside those its caller keeps.
#pragma once

#include <cstddef>
#include <functional>

#include "radio/terrain_path.h"

// The paths judged together, at most.
constexpr size_t judged_block_paths = size_t{1} << 14;

// Calls judge(i, cursor) for every i below count on the threads of for_each_path,
// a block of judged_block_paths at a time, then take(i, link) for each of the block
// on the calling thread, in the order of i.
void judge_in_blocks(const dem_set& dem, size_t count, const std::function<terrain_link(size_t, dem_cursor&)>& judge,
                     const std::function<void(size_t, terrain_link&)>& take);
