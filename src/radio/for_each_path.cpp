// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/for_each_path.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "radio/in_threads.h"

void for_each_path(const dem_set& dem, size_t count, const std::function<void(size_t, dem_cursor&)>& work) {
    size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
    std::atomic<size_t> next{0};
    // The first exception of a worker (running out of memory) stops the others and
    // is thrown again here, so that the caller reports it as it would its own.
    std::exception_ptr failed;
    std::mutex failing;
    auto worker = [&] {
        try {
            dem_cursor cursor(dem);
            for (size_t i; (i = next.fetch_add(1)) < count;) work(i, cursor);
        } catch (...) {
            std::lock_guard<std::mutex> hold(failing);
            if (!failed) failed = std::current_exception();
            next = count;
        }
    };
    in_threads(threads, worker);
    if (failed) std::rethrow_exception(failed);
}
