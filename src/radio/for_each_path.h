// SPDX-License-Identifier: GPL-3.0-or-later
// The threads that judge many paths at once, each through a DEM cursor of its own.
#pragma once

#include <cstddef>
#include <functional>

#include "radio/dem.h"

// Calls work(i, cursor) for every i below count, in as many threads as the machine
// has cores, each with a cursor of its own on the DEM.
void for_each_path(const dem_set& dem, size_t count, const std::function<void(size_t, dem_cursor&)>& work);
