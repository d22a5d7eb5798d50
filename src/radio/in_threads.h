// SPDX-License-Identifier: GPL-3.0-or-later
// Work shared among threads that may not all be had: the radio layer's readers and
// judges run one routine in as many threads as can be started.
#pragma once

#include <cstddef>
#include <functional>

// Calls work() in up to threads threads, the calling thread one of them; when no
// more threads can be started (too little memory for their stacks), those started
// share the work.
void in_threads(size_t threads, const std::function<void()>& work);
