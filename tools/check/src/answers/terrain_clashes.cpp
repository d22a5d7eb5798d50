// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/terrain_clashes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "answers/terrain_paths.h"
#include "answers/terrain_reach.h"
#include "platform/progress.h"
#include "radio/for_each_path.h"

namespace {

// The pairs of a block are judged together: enough to keep every thread busy, few
// enough that their figures are held briefly.
const size_t pairs_a_block = 1 << 14;

// Servers from which the judging of their pairs over a DEM is told.
const size_t many_servers = 1000;

// The placed servers on each channel, in list order.
using channel_members = std::map<long, std::vector<size_t>>;

// The pairs (i, j > i) of the first servers from first on, on one channel or neighbours,
// in the order of i, then j, until the block holds pairs_a_block of them (or the list
// ends); returns the first server of the next block.
size_t gather_block(const server_set& set, const channel_members& members, size_t first,
                    std::vector<terrain_pair>& pairs) {
    const auto& s = set.servers;
    pairs.clear();
    std::vector<size_t> partners;
    size_t i = first;
    for (; i < s.size() && pairs.size() < pairs_a_block; ++i) {
        if (!s[i].placed) continue;
        partners.clear();
        auto own = members.find(s[i].channel_hz);
        // The channels near i's stand next to it in the map's order.
        for (auto group = own; group != members.end() && relation_of(s[i].channel_hz, group->first) != relation_none;
             ++group)
            for (auto j = std::upper_bound(group->second.begin(), group->second.end(), i); j != group->second.end(); ++j)
                partners.push_back(*j);
        for (auto group = own; group != members.begin();) {
            --group;
            if (relation_of(s[i].channel_hz, group->first) == relation_none) break;
            for (auto j = std::upper_bound(group->second.begin(), group->second.end(), i); j != group->second.end(); ++j)
                partners.push_back(*j);
        }
        std::sort(partners.begin(), partners.end());
        for (size_t j : partners) pairs.push_back({i, j, relation_of(s[i].channel_hz, s[j].channel_hz), true});
    }
    return i;
}

}  // namespace

std::map<long, channel_count> for_each_terrain_clash(
    const server_set& set, const dem_set* dem, const terrain_settings& settings,
    const std::function<void(const terrain_pair&, const terrain_link&)>& found, FILE* progress) {
    const auto& s = set.servers;
    std::map<long, channel_count> channels;
    channel_members members;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].placed) {
            channel_count& c = channels[s[i].channel_hz];
            c.channel_hz = s[i].channel_hz;
            ++c.servers;
            if (s[i].channel_hz != 0) members[s[i].channel_hz].push_back(i);
        }
    std::vector<double> ground = dem ? site_grounds(*dem, set) : std::vector<double>(s.size(), 0.0);
    std::vector<terrain_pair> pairs;
    std::vector<terrain_link> links;
    std::vector<char> clashes;
    auto judge = [&](size_t k, dem_cursor* cursor) {
        terrain_pair& p = pairs[k];
        terrain_link& link = links[k];
        link = terrain_link();
        double mhz = path_frequency_mhz(settings, s[p.a].channel_hz, s[p.b].channel_hz);
        if (!cursor) {
            link = link_by_length(end_of(s[p.a]), end_of(s[p.b]), mhz, settings);
            clashes[k] = link.figures.margin_db >= 0;
            return;
        }
        p.judge = !std::isnan(ground[p.a]) && !std::isnan(ground[p.b]);
        if (!p.judge) {
            // A site outside the DEM: the pair clashes when their horizons reach.
            link.figures.verdict = link_no_terrain;
            link.uncovered = true;
            link.distance_miles = great_circle_miles(s[p.a].at, s[p.b].at);
            link.uncovered_at = std::isnan(ground[p.a]) ? s[p.a].at : s[p.b].at;
            link.uncovered_miles = std::isnan(ground[p.a]) ? 0 : link.distance_miles;
            clashes[k] = link.distance_miles <= pair_reach_miles(set, p);
            return;
        }
        clashes[k] = 0;
        if (surely_unheard(settings, end_of(s[p.a]), end_of(s[p.b]), mhz)) return;
        link = judge_link(*cursor, end_of(s[p.a]), end_of(s[p.b]), mhz, settings, detail_clearance_if_heard);
        clashes[k] = judged(link) ? link.figures.margin_db >= 0 : link.distance_miles <= pair_reach_miles(set, p);
    };
    progress_line line = start_progress("Judging the pairs of " + std::to_string(s.size()) + " servers over the DEM",
                                        static_cast<long long>(s.size()),
                                        dem && s.size() >= many_servers ? progress : nullptr, false);
    for (size_t first = 0; first < s.size();) {
        first = gather_block(set, members, first, pairs);
        links.resize(pairs.size());
        clashes.assign(pairs.size(), 0);
        if (dem)
            for_each_path(*dem, pairs.size(), [&](size_t k, dem_cursor& cursor) { judge(k, &cursor); });
        else
            for (size_t k = 0; k < pairs.size(); ++k) judge(k, nullptr);
        for (size_t k = 0; k < pairs.size(); ++k) {
            if (!clashes[k]) continue;
            long a = s[pairs[k].a].channel_hz, b = s[pairs[k].b].channel_hz;
            ++channels[a].clashing_pairs;
            if (b != a) ++channels[b].clashing_pairs;
            found(pairs[k], links[k]);
        }
        show_progress(line, static_cast<long long>(first));
    }
    end_progress(line);
    return channels;
}

double pair_reach_miles(const server_set& set, const terrain_pair& pair) {
    return set.servers[pair.a].radius_miles + set.servers[pair.b].radius_miles;
}
