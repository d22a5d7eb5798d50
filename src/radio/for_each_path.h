// SPDX-License-Identifier: GPL-3.0-or-later
// The threads that judge many paths at once, each through a DEM cursor of its own.
#pragma once

#include <cstddef>
#include <functional>

#include "radio/dem.h"

// Calls work(i, cursor) for every i below count, in as many threads as the machine
// has cores (the calling thread one of them), each with a cursor of its own on the
// DEM; in fewer when no more can be started, down to the calling thread alone.
void for_each_path(const dem_set& dem, size_t count, const std::function<void(size_t, dem_cursor&)>& work);
