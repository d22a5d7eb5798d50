// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/channel_ranking.h"

#include <algorithm>

#include "geo/distance.h"
#include "inputs/channel_plan.h"

std::vector<channel_rank> rank_channels(const server_set& set, lat_lon at, int height_ft,
                                        const std::function<bool(size_t)>& reaches) {
    double radius = radio_horizon(height_ft);
    std::vector<channel_rank> ranking;
    for (long hz : plan_in_use().channels_hz) {
        if (is_reserved_channel(hz)) continue;
        channel_rank rank;
        rank.channel_hz = hz;
        std::vector<std::pair<double, size_t>> in_reach;
        for (size_t i = 0; i < set.servers.size(); ++i) {
            const server& s = set.servers[i];
            if (!s.placed) continue;
            channel_relation relation = relation_of(hz, s.channel_hz);
            if (relation == relation_none) continue;
            double d = great_circle_miles(at, s.at);
            if (relation == relation_same && (rank.nearest_same_miles < 0 || d < rank.nearest_same_miles))
                rank.nearest_same_miles = d;
            if (reaches ? !reaches(i) : !within_reach(d, radius, s.radius_miles)) continue;
            ++(relation == relation_same ? rank.same_in_reach : rank.neighbour_in_reach);
            in_reach.push_back({d, i});
        }
        std::sort(in_reach.begin(), in_reach.end());
        for (auto [d, i] : in_reach) rank.servers.push_back(i);
        rank.score = same_weight * rank.same_in_reach + neighbour_weight * rank.neighbour_in_reach;
        ranking.push_back(rank);
    }
    // Among channels of one score, the one whose nearest server on it is farthest
    // ranks first; then the plan's order.
    std::stable_sort(ranking.begin(), ranking.end(), [](const channel_rank& x, const channel_rank& y) {
        if (x.score != y.score) return x.score < y.score;
        double x_far = x.nearest_same_miles < 0 ? 1e12 : x.nearest_same_miles;
        double y_far = y.nearest_same_miles < 0 ? 1e12 : y.nearest_same_miles;
        return x_far > y_far;
    });
    return ranking;
}
