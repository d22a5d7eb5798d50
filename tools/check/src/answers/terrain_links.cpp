// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/terrain_links.h"

#include "answers/terrain_paths.h"
#include "radio/for_each_path.h"

terrain_link_report judge_named_links(const server_set& set, const dem_set* dem, const terrain_settings& settings) {
    const auto& s = set.servers;
    terrain_link_report links;
    links.report = find_links(set, true);
    const std::vector<named_link>& named = links.report.links;
    links.terrain.resize(named.size());
    auto judge = [&](size_t i, dem_cursor* cursor) {
        const named_link& l = named[i];
        if (l.status == link_no_position) return;
        double mhz = path_frequency_mhz(settings, s[l.a].channel_hz, s[l.b].channel_hz);
        links.terrain[i] = cursor ? judge_link(*cursor, end_of(s[l.a]), end_of(s[l.b]), mhz, settings,
                                               detail_clear_heights)
                                  : link_by_length(end_of(s[l.a]), end_of(s[l.b]), mhz, settings);
    };
    if (dem)
        for_each_path(*dem, named.size(), [&](size_t i, dem_cursor& cursor) { judge(i, &cursor); });
    else
        for (size_t i = 0; i < named.size(); ++i) judge(i, nullptr);
    links.findings = !links.report.one_sided.empty();
    for (size_t i = 0; i < named.size(); ++i) {
        if (named[i].status == link_no_position) continue;
        links.findings = links.findings || is_finding(links.terrain[i]);
        ++links.verdicts[links.terrain[i].figures.verdict];
        ++links.clearances[links.terrain[i].figures.clearance_verdict];
    }
    return links;
}
