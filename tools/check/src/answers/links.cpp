// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/links.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "geo/distance.h"
#include "servers/link_plot.h"

link_report find_links(const server_set& set, bool any_position) {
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
            if (any_position ? a.placed && b.placed : a.grid_placed && b.grid_placed) {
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
