// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/terrain_paths.h"

#include <algorithm>
#include <cmath>

#include "radio/for_each_path.h"

path_end end_of(const server& s) { return {s.at, static_cast<double>(std::max(0, s.height_ft))}; }

double path_frequency_mhz(const terrain_settings& settings, long channel_a_hz, long channel_b_hz) {
    if (settings.frequency_mhz > 0) return settings.frequency_mhz;
    long hz = channel_a_hz > 0 ? channel_a_hz : channel_b_hz;
    return hz > 0 ? hz / 1e6 : default_frequency_mhz;
}

std::vector<double> site_grounds(const dem_set& dem, const server_set& set) {
    std::vector<double> ground(set.servers.size(), NAN);
    for_each_path(dem, set.servers.size(), [&](size_t i, dem_cursor& cursor) {
        double h;
        if (set.servers[i].placed && dem_ground(cursor, set.servers[i].at, h)) ground[i] = h;
    });
    return ground;
}

bool judged(const terrain_link& link) { return link.figures.verdict != verdict_no_terrain; }

bool has_figures(const terrain_link& link) { return judged(link) || link.figured_over_voids; }

bool is_finding(const terrain_link& link) {
    return link.figures.verdict == verdict_obstructed || (judged(link) && link.figures.margin_db < 0);
}

const char* terrain_status(const terrain_link& link) {
    switch (link.figures.verdict) {
        case verdict_no_terrain:
            return "no_terrain";
        case verdict_obstructed:
            return "obstructed";
        default:
            return link.figures.margin_db >= 10 ? "ok" : "weak";
    }
}
