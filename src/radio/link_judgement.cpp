// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/link_judgement.h"

#include <algorithm>

// Settles a path's frequency and ends before judgement; channels are in Hz, so 145050000 becomes
// 145.05 MHz, and zero or less counts as unset.
double path_frequency_mhz(const terrain_settings& settings, long channel_a_hz, long channel_b_hz) {
    if (settings.frequency_mhz > 0) return settings.frequency_mhz;
    long hz = channel_a_hz > 0 ? channel_a_hz : channel_b_hz;
    return hz > 0 ? hz / 1e6 : default_frequency_mhz;
}

path_end path_end_at(lat_lon at, int antenna_ft) { return {at, static_cast<double>(std::max(0, antenna_ft))}; }
