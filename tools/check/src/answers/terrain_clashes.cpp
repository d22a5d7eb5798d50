// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/terrain_clashes.h"

#include <algorithm>
#include <cmath>

#include "answers/terrain_paths.h"
#include "radio/budget.h"
#include "radio/judge_in_blocks.h"
#include "radio/loss_bound.h"

namespace {

// The pairs on one channel or neighbours that may hear each other: servers by
// channel, each channel's servers compared with those of its own and the higher
// channels near it. A pair that no answer of the model gives a margin cannot, and is
// passed over without a profile.
std::vector<terrain_pair> candidate_pairs(const server_set& set, const terrain_settings& settings,
                                          const std::vector<double>& ground) {
    const auto& s = set.servers;
    std::map<long, std::vector<size_t>> by_channel;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].placed) by_channel[s[i].channel_hz].push_back(i);
    std::vector<terrain_pair> pairs;
    for (auto group = by_channel.begin(); group != by_channel.end(); ++group)
        for (auto other = group; other != by_channel.end(); ++other) {
            channel_relation relation = relation_of(group->first, other->first);
            if (relation == relation_none) {
                if (other != group) break;  // channels stand in order: none nearer follows
                continue;
            }
            for (size_t i : group->second)
                for (size_t j : other->second) {
                    if (other == group && j <= i) continue;
                    size_t a = std::min(i, j), b = std::max(i, j);
                    bool covered = !std::isnan(ground[a]) && !std::isnan(ground[b]);
                    if (covered) {
                        if (!may_hear(settings, s[a].at, s[b].at, path_frequency_mhz(settings, s[a].channel_hz, s[b].channel_hz)))
                            continue;
                    } else if (great_circle_miles(s[a].at, s[b].at) > s[a].radius_miles + s[b].radius_miles) {
                        continue;
                    }
                    pairs.push_back({a, b, relation, covered});
                }
        }
    return pairs;
}

// A pair's link over the DEM; one the DEM does not cover is no_terrain at the site it
// leaves out.
terrain_link judge_pair(const server_set& set, dem_cursor& cursor, const terrain_settings& settings,
                        const terrain_pair& p, const std::vector<double>& ground) {
    const auto& s = set.servers;
    terrain_link t;
    if (!p.judge) {
        t.figures.verdict = verdict_no_terrain;
        t.uncovered = true;
        t.distance_miles = great_circle_miles(s[p.a].at, s[p.b].at);
        t.uncovered_at = std::isnan(ground[p.a]) ? s[p.a].at : s[p.b].at;
        t.uncovered_miles = std::isnan(ground[p.a]) ? 0 : t.distance_miles;
        return t;
    }
    return judge_link(cursor, end_of(s[p.a]), end_of(s[p.b]), path_frequency_mhz(settings, s[p.a].channel_hz, s[p.b].channel_hz),
                      settings, false);
}

}  // namespace

terrain_clash_report find_terrain_clashes(const server_set& set, const dem_set& dem, const terrain_settings& settings) {
    const auto& s = set.servers;
    std::vector<double> ground = site_grounds(dem, set);
    terrain_clash_report report;
    std::vector<terrain_pair> candidates = candidate_pairs(set, settings, ground);
    // A pair clashes when the one hears the other over the DEM (margin >= 0); where the
    // DEM does not give the path, when their horizons reach each other. Only the
    // clashes are kept.
    judge_in_blocks(
        dem, candidates.size(),
        [&](size_t k, dem_cursor& cursor) { return judge_pair(set, cursor, settings, candidates[k], ground); },
        [&](size_t k, terrain_link& t) {
            bool hears = judged(t) ? t.figures.margin_db >= 0 : t.distance_miles <= pair_reach_miles(set, candidates[k]);
            if (!hears) return;
            report.clashes.push_back(report.pairs.size());
            report.pairs.push_back(candidates[k]);
            report.terrain.push_back(t);
        });
    candidates = {};
    const std::deque<terrain_pair>& pairs = report.pairs;
    std::sort(report.clashes.begin(), report.clashes.end(), [&](size_t x, size_t y) {
        return pairs[x].a != pairs[y].a ? pairs[x].a < pairs[y].a : pairs[x].b < pairs[y].b;
    });
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].placed) {
            report.channels[s[i].channel_hz].channel_hz = s[i].channel_hz;
            ++report.channels[s[i].channel_hz].servers;
        }
    for (size_t k : report.clashes) {
        long a = s[pairs[k].a].channel_hz, b = s[pairs[k].b].channel_hz;
        ++report.channels[a].clashing_pairs;
        if (b != a) ++report.channels[b].clashing_pairs;
    }
    return report;
}

double pair_reach_miles(const server_set& set, const terrain_pair& pair) {
    return set.servers[pair.a].radius_miles + set.servers[pair.b].radius_miles;
}
