// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/link_judgement.h"

#include <algorithm>

double path_frequency_mhz(const terrain_settings& settings, long channel_a_hz, long channel_b_hz) {
    if (settings.frequency_mhz > 0) return settings.frequency_mhz;
    long hz = channel_a_hz > 0 ? channel_a_hz : channel_b_hz;
    return hz > 0 ? hz / 1e6 : default_frequency_mhz;
}

path_end path_end_at(lat_lon at, int antenna_ft) { return {at, static_cast<double>(std::max(0, antenna_ft))}; }

const char* link_verdict_name(link_verdict verdict) {
    switch (verdict) {
        case link_works:
            return "works";
        case link_weak:
            return "weak";
        case link_fails:
            return "fails";
        default:
            return "no_terrain";
    }
}

link_verdict margin_verdict(const terrain_link& link) {
    if (link.figures.verdict == verdict_no_terrain) return link_no_terrain;
    double margin = link.figures.margin_db;
    return margin >= fade_margin_db ? link_works : margin >= 0 ? link_weak : link_fails;
}

judged_link judge_one_link(dem_cursor& cursor, path_end a, path_end b, double frequency_mhz,
                           const terrain_settings& settings, bool heights, path_profile* profile) {
    judged_link judged;
    judged.terrain = judge_link(cursor, a, b, frequency_mhz, settings, heights, profile);
    judged.verdict = margin_verdict(judged.terrain);
    return judged;
}
