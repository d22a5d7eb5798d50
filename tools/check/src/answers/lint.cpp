// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/lint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "answers/links.h"
#include "answers/terrain_paths.h"
#include "core/number_text.h"

// Gathers warnings about the list into findings ordered by line: those already in the set, the
// link names that find no partner, and in lint_answer the elevations when a DEM is given. The
// sorts are stable, so findings on one line keep the order they were added in.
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

std::vector<finding> elevation_findings(const server_set& set, const dem_set& dem) {
    std::vector<finding> findings;
    std::vector<double> ground = site_grounds(dem, set);
    for (size_t i = 0; i < set.servers.size(); ++i) {
        const server& s = set.servers[i];
        const std::string location(s.field(3));
        size_t brace = location.find('{');
        // A NaN ground leaves nothing to compare with, so the record is passed over without a
        // warning.
        if (brace == std::string::npos || std::isnan(ground[i])) continue;
        size_t slash = location.find('/', brace);
        if (slash == std::string::npos) continue;
        const char* end = nullptr;
        std::string number = location.substr(brace + 1, slash - brace - 1);
        double listed = leading_decimal(number.c_str(), &end);
        // Text with no number leaves end at the start; a listed 0 counts as no elevation given.
        if (end == number.c_str() || listed == 0) continue;
        double dem_ft = feet_of(ground[i]);
        // For {350/60} the number is 350: ground of 520 ft differs by 170 and is reported, while
        // ground of 450 ft differs by exactly 100 and is not.
        if (std::fabs(listed - dem_ft) <= 100) continue;
        char message[200];
        snprintf(
            message, sizeof message,
            "the elevation %.0f ft differs from the DEM's %.0f ft by more than 100 ft: a wrong position or elevation?",
            listed, dem_ft);
        findings.push_back({s.line, false, "elevation_differs", message, s.joined});
    }
    return findings;
}

// A null dem leaves out the elevations.
lint_report lint_answer(const server_set& set, const dem_set* dem) {
    lint_report report;
    report.findings = lint_findings(set);
    if (dem) {
        std::vector<finding> more = elevation_findings(set, *dem);
        report.findings.insert(report.findings.end(), more.begin(), more.end());
    }
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const finding& a, const finding& b) { return a.line < b.line; });
    // Adds 1 for each error; the findings added in these functions are warnings, so the count
    // comes from those of the set.
    for (const finding& f : report.findings) report.errors += f.error;
    return report;
}
