// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/terrain_clashes.h"

#include <algorithm>
#include <cmath>

#include "answers/terrain_paths.h"
#include "radio/budget.h"
#include "platform/progress.h"
#include "radio/for_each_path.h"

namespace {

// Pairs from which their judging is told, and how many are judged between two steps.
const size_t many_pairs = 1000, progress_batch = 256;

// The pairs on one channel or neighbours that may hear each other: servers by
// channel, each channel's servers compared with those of its own and the higher
// channels near it. A pair whose loss over ground no higher than the lowest land
// leaves a negative margin cannot, and is passed over without a profile.
std::vector<terrain_pair> candidate_pairs(const server_set& set, const dem_set& dem, const terrain_settings& settings,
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
                        double bound = least_path_loss_db(dem, end_of(s[a]), ground[a], end_of(s[b]), ground[b],
                                                          path_frequency_mhz(settings, s[a].channel_hz, s[b].channel_hz),
                                                          settings.k);
                        if (margin_db(settings.budget, bound) < 0) continue;
                    } else if (great_circle_miles(s[a].at, s[b].at) > s[a].radius_miles + s[b].radius_miles) {
                        continue;
                    }
                    pairs.push_back({a, b, relation, covered});
                }
        }
    return pairs;
}

// Each pair's link over the DEM; one the DEM does not cover is no_terrain at the site
// it leaves out.
std::vector<terrain_link> judge_pairs(const server_set& set, const dem_set& dem, const terrain_settings& settings,
                                      const std::vector<terrain_pair>& pairs, const std::vector<double>& ground,
                                      FILE* progress) {
    const auto& s = set.servers;
    std::vector<terrain_link> terrain(pairs.size());
    progress_line line = start_progress("Judging " + std::to_string(pairs.size()) + " pairs over the DEM",
                                        static_cast<long long>(pairs.size()),
                                        pairs.size() >= many_pairs ? progress : nullptr, false);
    for_each_path(dem, pairs.size(), [&](size_t k, dem_cursor& cursor) {
        if (k % progress_batch == 0) add_progress(line, static_cast<long long>(std::min(progress_batch, pairs.size() - k)));
        const terrain_pair& p = pairs[k];
        if (!p.judge) {
            terrain[k].figures.verdict = verdict_no_terrain;
            terrain[k].uncovered = true;
            terrain[k].distance_miles = great_circle_miles(s[p.a].at, s[p.b].at);
            terrain[k].uncovered_at = std::isnan(ground[p.a]) ? s[p.a].at : s[p.b].at;
            terrain[k].uncovered_miles = std::isnan(ground[p.a]) ? 0 : terrain[k].distance_miles;
            return;
        }
        terrain[k] = judge_link(cursor, end_of(s[p.a]), end_of(s[p.b]),
                                path_frequency_mhz(settings, s[p.a].channel_hz, s[p.b].channel_hz), settings, false);
    });
    end_progress(line);
    return terrain;
}

}  // namespace

terrain_clash_report find_terrain_clashes(const server_set& set, const dem_set& dem, const terrain_settings& settings,
                                          FILE* progress) {
    const auto& s = set.servers;
    std::vector<double> ground = site_grounds(dem, set);
    terrain_clash_report report;
    report.pairs = candidate_pairs(set, dem, settings, ground);
    report.terrain = judge_pairs(set, dem, settings, report.pairs, ground, progress);
    // A pair clashes when the one hears the other over the DEM (margin >= 0); where the
    // DEM does not give the path, when their horizons reach each other.
    for (size_t k = 0; k < report.pairs.size(); ++k) {
        const terrain_link& t = report.terrain[k];
        bool hears = judged(t) ? t.figures.margin_db >= 0 : t.distance_miles <= pair_reach_miles(set, report.pairs[k]);
        if (hears) report.clashes.push_back(k);
    }
    const std::vector<terrain_pair>& pairs = report.pairs;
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
