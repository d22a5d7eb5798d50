// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>

#include "pairs.h"
#include "servers/link_plot.h"

namespace {

std::vector<size_t> placed_servers(const server_set& set, bool grid_only) {
    std::vector<size_t> placed;
    for (size_t i = 0; i < set.servers.size(); ++i)
        if (grid_only ? set.servers[i].grid_placed : set.servers[i].placed) placed.push_back(i);
    return placed;
}

}  // namespace

std::vector<channel_count> for_each_clash_in_blocks(const server_set& set,
                                                    const std::function<void(size_t, const clash&)>& found,
                                                    const std::function<void(size_t)>& done) {
    std::vector<size_t> placed = placed_servers(set, false);
    // A channel outside the band (hz 0) is no channel: its server takes part in no clash.
    std::erase_if(placed, [&](size_t i) { return set.servers[i].channel_hz == 0; });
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

link_report find_links(const server_set& set) {
    link_report report;
    std::vector<std::string_view> entries;  // every server's, server by server
    std::vector<size_t> first_entry(set.servers.size() + 1, 0);
    for (size_t i = 0; i < set.servers.size(); ++i) {
        append_link_entries(set.servers[i], entries);
        first_entry[i + 1] = entries.size();
    }
    auto entry_count = [&](size_t i) { return first_entry[i + 1] - first_entry[i]; };
    auto entry = [&](size_t i, size_t k) { return entries[first_entry[i] + k]; };
    // Partner entries by their first 15 characters, and those that begin with "R" by
    // their first three, for the "R" rule.
    std::unordered_map<std::string_view, std::vector<size_t>> by_text, by_start;
    for (size_t i = 0; i < set.servers.size(); ++i)
        for (size_t k = 0; k < entry_count(i); ++k) {
            std::string_view n = entry(i, k).substr(0, link_entry_length);
            by_text[n].push_back(i);
            if (n.size() >= 3 && n[0] == 'R') by_start[n.substr(0, 3)].push_back(i);
        }
    struct found_link {  // in 32 bits, as a list of a million servers holds millions of them
        uint32_t a, b;           // a before b in list order
        uint32_t finder, entry;  // the server whose entry found the partner, and which entry
    };
    std::vector<found_link> found_links;
    // Whether each entry found a partner or was found, server by server.
    std::vector<bool> partnered(entries.size(), false);
    for (size_t i = 0; i < set.servers.size(); ++i) {
        for (size_t k = 0; k < entry_count(i); ++k) {
            std::string_view t = entry(i, k);
            if (t.size() > link_entry_length) continue;
            auto& index = t.size() == 3 && t[0] == 'R' ? by_start : by_text;
            auto found = index.find(t);
            if (found == index.end()) continue;
            for (size_t j : found->second) {
                if (j == i) continue;
                partnered[first_entry[i] + k] = true;
                for (size_t m = 0; m < entry_count(j); ++m)
                    if (link_entry_finds(t, entry(j, m))) partnered[first_entry[j] + m] = true;
                found_links.push_back({static_cast<uint32_t>(std::min(i, j)), static_cast<uint32_t>(std::max(i, j)),
                                       static_cast<uint32_t>(i), static_cast<uint32_t>(k)});
            }
        }
    }
    // One link for each pair and name, in list order of the pair, the names in the
    // order they were found.
    std::stable_sort(found_links.begin(), found_links.end(),
                     [](const found_link& x, const found_link& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    report.links.reserve(found_links.size());  // at most one each, never grown by doubling
    for (size_t first = 0; first < found_links.size();) {
        size_t end = first;
        while (end < found_links.size() && found_links[end].a == found_links[first].a &&
               found_links[end].b == found_links[first].b)
            ++end;
        const server& a = set.servers[found_links[first].a];
        const server& b = set.servers[found_links[first].b];
        for (size_t f = first; f < end; ++f) {
            std::string_view name = entry(found_links[f].finder, found_links[f].entry);
            bool seen = false;
            for (size_t g = first; g < f && !seen; ++g) seen = entry(found_links[g].finder, found_links[g].entry) == name;
            if (seen) continue;
            named_link l{std::string(name), found_links[f].a, found_links[f].b, 0, a.radius_miles + b.radius_miles, link_no_position};
            if (a.grid_placed && b.grid_placed) {
                l.distance_miles = great_circle_miles(a.at, b.at);
                l.status = within_reach(l.distance_miles, a.radius_miles, b.radius_miles) ? link_ok : link_out_of_reach;
            }
            report.links.push_back(l);
        }
        first = end;
    }
    for (size_t i = 0; i < set.servers.size(); ++i)
        for (size_t k = 0; k < entry_count(i); ++k)
            if (!partnered[first_entry[i] + k]) report.one_sided.push_back({std::string(entry(i, k)), i});
    return report;
}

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

std::vector<finding> lint_findings(const server_set& set) {
    std::vector<finding> findings = set.findings;
    for (const one_sided_entry& entry : find_links(set).one_sided) {
        const server& s = set.servers[entry.server];
        findings.push_back({s.line, false, "one_sided_link",
                            "the link name \"" + entry.name + "\" is used by this server only", s.joined});
    }
    std::stable_sort(findings.begin(), findings.end(), [](const finding& a, const finding& b) { return a.line < b.line; });
    return findings;
}
