// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/judge_in_blocks.h"

#include <algorithm>
#include <vector>

#include "radio/for_each_path.h"

// Judges paths in parallel blocks and hands over each block's links in order before the next
// begins; 40000 paths make blocks of 16384, 16384 and 7232.
void judge_in_blocks(const dem_set& dem, size_t count, const std::function<terrain_link(size_t, dem_cursor&)>& judge,
                     const std::function<void(size_t, terrain_link&)>& take) {
    std::vector<terrain_link> links;
    for (size_t first = 0; first < count; first += judged_block_paths) {
        size_t n = std::min(judged_block_paths, count - first);
        // Sized beforehand, so each judgement writes its own element and nothing moves.
        links.assign(n, terrain_link{});
        for_each_path(dem, n, [&](size_t k, dem_cursor& cursor) { links[k] = judge(first + k, cursor); });
        for (size_t k = 0; k < n; ++k) take(first + k, links[k]);
    }
}
