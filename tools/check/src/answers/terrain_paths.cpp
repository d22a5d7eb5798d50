// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/terrain_paths.h"

#include <algorithm>
#include <cmath>

#include "radio/for_each_path.h"

path_end end_of(const server& s) { return path_end_at(s.at, s.height_ft); }

std::vector<double> site_grounds(const dem_set& dem, const server_set& set) {
    std::vector<double> ground(set.servers.size(), NAN);
    for_each_path(dem, set.servers.size(), [&](size_t i, dem_cursor& cursor) {
        double h;
        if (set.servers[i].placed && dem_ground(cursor, set.servers[i].at, h)) ground[i] = h;
    });
    return ground;
}

bool judged(const terrain_link& link) { return link.figures.verdict != link_no_terrain; }

bool has_figures(const terrain_link& link) { return judged(link) || link.figured_over_voids; }

bool is_finding(const terrain_link& link) { return link.figures.verdict == link_fails; }

const char* terrain_status(const terrain_link& link) { return link_verdict_name(link.figures.verdict); }

terrain_link link_by_length(path_end a, path_end b, double frequency_mhz, const terrain_settings& settings) {
    terrain_link link;
    link.distance_miles = great_circle_miles(a.at, b.at);
    link.figures = judge_length(link.distance_miles * metres_per_mile, a.antenna_ft * metres_per_foot,
                                b.antenna_ft * metres_per_foot, frequency_mhz, settings);
    return link;
}
