// SPDX-License-Identifier: GPL-3.0-or-later
// Place sizes: the view radius in miles from which a name is written. The program
// writes a name when its size is at least half the largest power of two not above the
// map's radius times the zoom.
#pragma once

#include <string>
#include <vector>

#include "frame.h"
#include "places.h"
#include "simplify.h"

// Sizes from population P and the distance D in miles to the nearest more populous
// place: the largest power of two not above min(0.7 sqrt(P) (1 + D / 100),
// max(5 D, P / 2000)), D capped at 200 in the first term; capitals and seats of
// government at least 128; places outside the map's own regions (country or
// country.division codes, all when none are given) a quarter of that.
void size_from_population(std::vector<place>& places, const std::vector<std::string>& own_regions);

// The smallest size the program writes at the zoom (the zooms are 4 to 1/8).
int size_cut(int radius_miles, double zoom);

// Keeps names from covering each other, and minor names from covering the coast (the
// program writes names on a blank background). In order of importance (size, then
// population), each name is first shown at the widest zoom its size allows at which
// it covers no more important name there or at any closer zoom; its size is lowered
// to that zoom, and a name that fits at no zoom is dropped. Places outside the map's
// box are dropped too. The places come back least important first, so that the more
// important name is written last. Returns how many names were moved to a closer zoom.
int declutter(std::vector<place>& places, const map_frame& frame, const std::vector<map_line>& coast);
