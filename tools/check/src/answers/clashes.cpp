// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/clashes.h"

#include <algorithm>
#include <cstdint>

#include "answers/pairs.h"

std::vector<channel_count> for_each_clash_in_blocks(const server_set& set,
                                                    const std::function<void(size_t, const clash&)>& found,
                                                    const std::function<void(size_t)>& done) {
    // A channel outside the band (hz 0) is no channel: its server takes part in no clash.
    std::vector<size_t> placed;
    for (size_t i = 0; i < set.servers.size(); ++i)
        if (set.servers[i].placed && set.servers[i].channel_hz != 0) placed.push_back(i);
    std::vector<channel_count> channels;
    for (size_t i : placed) channels.push_back({set.servers[i].channel_hz});
    std::sort(channels.begin(), channels.end(), [](const channel_count& x, const channel_count& y) { return x.channel_hz < y.channel_hz; });
    channels.erase(std::unique(channels.begin(), channels.end(),
                               [](const channel_count& x, const channel_count& y) { return x.channel_hz == y.channel_hz; }),
                   channels.end());
    std::vector<uint32_t> slot_of;  // of each placed server in channels
    std::vector<reach_point> points;
    slot_of.reserve(placed.size());
    points.reserve(placed.size());
    for (size_t i : placed) {
        const server& s = set.servers[i];
        auto at = std::lower_bound(channels.begin(), channels.end(), s.channel_hz,
                                   [](const channel_count& c, long hz) { return c.channel_hz < hz; });
        ++at->servers;
        slot_of.push_back(static_cast<uint32_t>(at - channels.begin()));
        points.push_back({s.at, s.radius_miles, s.channel_hz});
    }
    // The pairs of each channel, counted by block and added up as each block is done.
    std::vector<std::vector<int>> pairs(pair_search_slots, std::vector<int>(channels.size(), 0));
    for_each_pair_in_blocks(
        points, plan_in_use().spacing_hz,
        [&](size_t slot, size_t i, size_t j, double d) {
            channel_relation relation = relation_of(points[i].channel_hz, points[j].channel_hz);
            if (relation == relation_none) return;
            ++pairs[slot][slot_of[i]];
            if (slot_of[j] != slot_of[i]) ++pairs[slot][slot_of[j]];
            found(slot, {placed[i], placed[j], relation, d, points[i].radius_miles + points[j].radius_miles});
        },
        [&](size_t slot) {
            for (size_t c = 0; c < channels.size(); ++c) {
                channels[c].clashing_pairs += pairs[slot][c];
                pairs[slot][c] = 0;
            }
            done(slot);
        });
    return channels;
}

std::vector<channel_count> for_each_clash(const server_set& set, const std::function<void(const clash&)>& found) {
    std::vector<std::vector<clash>> held(pair_search_slots);
    return for_each_clash_in_blocks(
        set, [&](size_t slot, const clash& c) { held[slot].push_back(c); },
        [&](size_t slot) {
            for (const clash& c : held[slot]) found(c);
            held[slot].clear();
        });
}

clash_report find_clashes(const server_set& set) {
    clash_report report;
    report.channels = for_each_clash(set, [&](const clash& c) { report.clashes.push_back(c); });
    return report;
}
