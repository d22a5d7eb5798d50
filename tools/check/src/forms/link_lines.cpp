// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/link_lines.h"

namespace {

// The colour of each verdict, of the program's sixteen, and what it means.
struct verdict_line {
    int colour;
    const char* text;
};
// Indexed by the value of link_verdict, so the rows must stand in that enum's order; a row moved
// here gives links another verdict's colour and meaning.
const verdict_line by_verdict[] = {{10, "line: a link that works"},
                                   {14, "line: weak, within the fade margin"},
                                   {12, "line: a link that fails"},
                                   {9, "line: no terrain under the link"}};
const verdict_line by_reach[] = {{10, "line: a link within the radio horizons"}, {12, "line: a link out of reach"}};

// The meanings of the colours of the lines drawn, in the order of the verdicts.
template <size_t n>
void meanings_of(const verdict_line (&table)[n], const bool (&drawn)[n], std::vector<line_meaning>& meanings) {
    // The one n fits both the table and the flags, so a table grown without its drawn array does
    // not compile. A verdict drawn many times still gives one meaning.
    for (size_t v = 0; v < n; ++v)
        if (drawn[v]) meanings.push_back({table[v].colour, table[v].text});
}

}  // namespace

void terrain_link_lines(const terrain_link_report& links, std::vector<picture_line>& lines,
                        std::vector<line_meaning>& meanings) {
    bool drawn[4] = {false, false, false, false};
    for (size_t i = 0; i < links.report.links.size(); ++i) {
        const named_link& l = links.report.links[i];
        if (l.status == link_no_position) continue;
        // The terrain results run parallel to the named links, so i must count the skipped links
        // too.
        link_verdict v = links.terrain[i].figures.verdict;
        lines.push_back({l.a, l.b, by_verdict[v].colour});
        drawn[v] = true;
    }
    meanings_of(by_verdict, drawn, meanings);
}

void reach_link_lines(const link_report& report, std::vector<picture_line>& lines, std::vector<line_meaning>& meanings) {
    bool drawn[2] = {false, false};
    for (const named_link& l : report.links) {
        if (l.status == link_no_position) continue;
        // The comparison gives the row of by_reach: 1 (colour 12) for a link out of reach, 0
        // (colour 10) for the rest.
        int v = l.status == link_out_of_reach;
        lines.push_back({l.a, l.b, by_reach[v].colour});
        drawn[v] = true;
    }
    meanings_of(by_reach, drawn, meanings);
}
