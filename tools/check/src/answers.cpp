#include "answers.h"

#include <algorithm>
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

std::vector<reach_point> reach_points(const server_set& set, const std::vector<size_t>& which) {
    std::vector<reach_point> points;
    points.reserve(which.size());
    for (size_t i : which) points.push_back({set.servers[i].at, set.servers[i].radius_miles});
    return points;
}

}  // namespace

clash_report find_clashes(const server_set& set) {
    clash_report report;
    std::vector<size_t> placed = placed_servers(set, false);
    std::map<long, channel_count> counts;
    for (size_t i : placed) {
        channel_count& count = counts[set.servers[i].channel_hz];
        count.channel_hz = set.servers[i].channel_hz;
        ++count.servers;
    }
    for_each_pair_in_reach(reach_points(set, placed), [&](size_t i, size_t j, double d) {
        const server& a = set.servers[placed[i]];
        const server& b = set.servers[placed[j]];
        channel_relation relation = relation_of(a.channel_hz, b.channel_hz);
        if (relation == relation_none) return;
        report.clashes.push_back({placed[i], placed[j], relation, d, a.radius_miles + b.radius_miles});
        ++counts[a.channel_hz].clashing_pairs;
        if (b.channel_hz != a.channel_hz) ++counts[b.channel_hz].clashing_pairs;
    });
    std::sort(report.clashes.begin(), report.clashes.end(),
              [](const clash& x, const clash& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    for (const auto& [hz, count] : counts) report.channels.push_back(count);
    return report;
}

link_report find_links(const server_set& set) {
    link_report report;
    // Partner entries by their first 15 characters, and those that begin with "R" by
    // their first three, for the "R" rule.
    std::unordered_map<std::string_view, std::vector<size_t>> by_text, by_start;
    for (size_t i = 0; i < set.servers.size(); ++i)
        for (const std::string& entry : set.servers[i].links) {
            std::string_view n = std::string_view(entry).substr(0, link_entry_length);
            by_text[n].push_back(i);
            if (n.size() >= 3 && n[0] == 'R') by_start[n.substr(0, 3)].push_back(i);
        }
    struct found_link {
        size_t a, b;        // a before b in list order
        size_t finder, entry;  // the server whose entry found the partner, and which entry
    };
    std::vector<found_link> found_links;
    // Whether each entry found a partner or was found, server by server.
    std::vector<size_t> first_entry(set.servers.size() + 1, 0);
    for (size_t i = 0; i < set.servers.size(); ++i) first_entry[i + 1] = first_entry[i] + set.servers[i].links.size();
    std::vector<bool> partnered(first_entry.back(), false);
    for (size_t i = 0; i < set.servers.size(); ++i) {
        const server& s = set.servers[i];
        for (size_t k = 0; k < s.links.size(); ++k) {
            const std::string& t = s.links[k];
            if (t.size() > link_entry_length) continue;
            auto& index = t.size() == 3 && t[0] == 'R' ? by_start : by_text;
            auto found = index.find(t);
            if (found == index.end()) continue;
            for (size_t j : found->second) {
                if (j == i) continue;
                partnered[first_entry[i] + k] = true;
                for (size_t m = 0; m < set.servers[j].links.size(); ++m)
                    if (link_entry_finds(t, set.servers[j].links[m])) partnered[first_entry[j] + m] = true;
                found_links.push_back({std::min(i, j), std::max(i, j), i, k});
            }
        }
    }
    // One link for each pair and name, in list order of the pair, the names in the
    // order they were found.
    std::stable_sort(found_links.begin(), found_links.end(),
                     [](const found_link& x, const found_link& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    for (size_t first = 0; first < found_links.size();) {
        size_t end = first;
        while (end < found_links.size() && found_links[end].a == found_links[first].a &&
               found_links[end].b == found_links[first].b)
            ++end;
        const server& a = set.servers[found_links[first].a];
        const server& b = set.servers[found_links[first].b];
        for (size_t f = first; f < end; ++f) {
            const std::string& name = set.servers[found_links[f].finder].links[found_links[f].entry];
            bool seen = false;
            for (size_t g = first; g < f && !seen; ++g)
                seen = set.servers[found_links[g].finder].links[found_links[g].entry] == name;
            if (seen) continue;
            named_link l{name, found_links[f].a, found_links[f].b, 0, a.radius_miles + b.radius_miles, link_no_position};
            if (a.grid_placed && b.grid_placed) {
                l.distance_miles = great_circle_miles(a.at, b.at);
                l.status = l.distance_miles <= l.reach_miles ? link_ok : link_out_of_reach;
            }
            report.links.push_back(l);
        }
        first = end;
    }
    for (size_t i = 0; i < set.servers.size(); ++i)
        for (size_t k = 0; k < set.servers[i].links.size(); ++k)
            if (!partnered[first_entry[i] + k]) report.one_sided.push_back({set.servers[i].links[k], i});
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
            if (reaches ? !reaches(i) : d > radius + s.radius_miles) continue;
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
