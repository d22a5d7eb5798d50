// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/in_threads.h"

#include <system_error>
#include <thread>
#include <vector>

// Starts threads - 1 copies of work and runs one more on the calling thread, so counts of 0 and 1
// both mean a single run; a failed start only ends the loop.
void in_threads(size_t threads, const std::function<void()>& work) {
    std::vector<std::thread> pool;
    try {
        for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& t : pool) t.join();
}
