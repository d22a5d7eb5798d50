// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/terrain_forms.h"

#include <cstdint>

#include "answers/terrain_paths.h"
#include "forms/list_forms.h"
#include "forms/output.h"
#include "forms/terrain_cells.h"

namespace {

// The link's own status is tested first because the terrain word applies only to a link with a
// position. links.terrain is read at the same i as report.links, so the two lists must stay in
// step.
const char* status_of(const terrain_link_report& links, size_t i) {
    return links.report.links[i].status == link_no_position ? "no_position" : terrain_status(links.terrain[i]);
}

// Builds one JSON object by hand, "links" first and then "one_sided", writing each element as soon
// as its string is complete. Names and aliases pass through json_string for quoting, while status
// words are fixed text and are quoted directly.
void links_json(const server_set& set, const terrain_link_report& links, FILE* out) {
    const auto& s = set.servers;
    const link_report& report = links.report;
    fputs("{\"links\": [", out);
    for (size_t i = 0; i < report.links.size(); ++i) {
        const named_link& l = report.links[i];
        // Without a position the distance and the terrain object become null, so a reader cannot
        // take them for a measured zero. The reach is written either way.
        bool placed = l.status != link_no_position;
        // The separator goes before the element, never after it: element 0 gets a bare line break
        // and later ones a comma and a line break, so no comma trails at the end.
        std::string json = std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(l.name) +
                           ", \"a\": " + json_string(s[l.a].alias()) + ", \"b\": " + json_string(s[l.b].alias()) +
                           ", \"distance_miles\": " + (placed ? miles_text(links.terrain[i].distance_miles) : "null") +
                           ", \"reach_miles\": " + miles_text(l.reach_miles) + ", \"status\": \"" + status_of(links, i) +
                           "\", \"terrain\": " + (placed ? terrain_json(links.terrain[i], true) : "null") + "}";
        fputs(json.c_str(), out);
    }
    // An empty list closes on the line it was opened on, as "[]"; otherwise the bracket goes on a
    // line of its own after the last element.
    fputs(report.links.empty() ? "],\n\"one_sided\": [" : "\n],\n\"one_sided\": [", out);
    for (size_t i = 0; i < report.one_sided.size(); ++i) {
        const one_sided_entry& e = report.one_sided[i];
        std::string json = std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(e.name) +
                           ", \"alias\": " + json_string(s[e.server].alias()) +
                           ", \"line\": " + std::to_string(s[e.server].line) + "}";
        fputs(json.c_str(), out);
    }
    fputs(report.one_sided.empty() ? "]}\n" : "\n]}\n", out);
}

// Rows are made by number: 0 is the heading, 1 to n the links, and the rest the one-sided names.
// With 3 links and 2 one-sided names there are 6 rows, of which 4 and 5 are one-sided. Each branch
// assigns cells before appending, so nothing carries over from an earlier row.
void links_csv(const server_set& set, const terrain_link_report& links, FILE* out) {
    const auto& s = set.servers;
    const link_report& report = links.report;
    size_t n = report.links.size();
    print_csv(out, 1 + n + report.one_sided.size(), [&](size_t r, std::vector<std::string>& cells) {
        if (r == 0) {
            cells = {"name", "a", "b", "distance_miles", "reach_miles", "status"};
            for (const std::string& name : terrain_csv_names()) cells.push_back(name);
            cells.push_back("line");
        } else if (r <= n) {
            const named_link& l = report.links[r - 1];
            bool placed = l.status != link_no_position;
            cells = {l.name,
                     s[l.a].alias(),
                     s[l.b].alias(),
                     placed ? miles_text(links.terrain[r - 1].distance_miles) : "",
                     miles_text(l.reach_miles),
                     status_of(links, r - 1)};
            // terrain_cells has to append as many cells as terrain_csv_names has names, since the
            // padding for an unplaced link is counted from those names. A difference would shift
            // the "line" column in some rows only.
            if (placed)
                terrain_cells(links.terrain[r - 1], true, cells);
            else
                cells.insert(cells.end(), terrain_csv_names().size(), "");
            // The last column, "line", is filled only for one-sided names; a link leaves it empty
            // so that its row is as long as the heading.
            cells.push_back("");
        } else {
            // Takes off the heading and the n links: with n = 3, row 4 is entry 0.
            const one_sided_entry& e = report.one_sided[r - 1 - n];
            // The one server that has the name goes under "a"; "b", the distance and the reach
            // stay empty, and the status column tells these rows from links.
            cells = {e.name, s[e.server].alias(), "", "", "", "one_sided"};
            cells.insert(cells.end(), terrain_csv_names().size(), "");
            cells.push_back(std::to_string(s[e.server].line));
        }
    });
}

void links_text(const server_set& set, const terrain_link_report& links, const terrain_settings& settings,
                bool by_length, FILE* out) {
    const auto& s = set.servers;
    const link_report& report = links.report;
    // With no links the table is left out altogether, heading included; the one-sided names and
    // the summary are still written.
    if (!report.links.empty())
        print_columns(out, report.links.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
            if (r == 0) {
                cells = {"LINK", "A", "B", "MILES"};
                for (const std::string& name : terrain_text_names()) cells.push_back(name);
                return;
            }
            const named_link& l = report.links[r - 1];
            bool placed = l.status != link_no_position;
            cells = {l.name, s[l.a].alias(), s[l.b].alias(), placed ? miles_text(links.terrain[r - 1].distance_miles) : "-"};
            if (placed) {
                terrain_text_cells(links.terrain[r - 1], true, cells);
            } else {
                // "no_position" stands in the first terrain column, where a placed link has its
                // verdict, and dashes fill the others. Hence one dash fewer than there are terrain
                // names.
                cells.push_back("no_position");
                cells.insert(cells.end(), terrain_text_names().size() - 1, "-");
            }
        });
    // The table has no room for a reason, so each placed link that could not be judged gets a line
    // of its own beneath it. Links without a position are passed over, as their row already says
    // why.
    for (size_t i = 0; i < report.links.size(); ++i)
        if (report.links[i].status != link_no_position && !judged(links.terrain[i]))
            fprintf(out, "%s %s-%s: no_terrain: %s\n", report.links[i].name.c_str(), s[report.links[i].a].alias().c_str(),
                    s[report.links[i].b].alias().c_str(), no_terrain_reason(links.terrain[i]).c_str());
    write_one_sided(set, report, out);
    // The verdict counts added up give the links that have a position, and the summary prints the
    // remainder as those without one. With 10 links and counts of 5, 2, 1 and 1, placed is 9 and 1
    // is left. The sum must not exceed the number of links, because the subtraction is unsigned
    // and would wrap.
    int placed = 0;
    for (int v = 0; v < 4; ++v) placed += links.verdicts[v];
    fprintf(out, "%s: %zu links %s by %s: %d work, %d weak, %d fail, %d without terrain, %zu without a position",
            set.path.c_str(), report.links.size(), by_length ? "by their length" : "over the terrain",
            model_text(settings, by_length).c_str(), links.verdicts[link_works], links.verdicts[link_weak],
            links.verdicts[link_fails], links.verdicts[link_no_terrain], report.links.size() - placed);
    // Clearance comes from a terrain profile, which a link judged by its length does not have, so
    // the counts are left out then.
    if (!by_length)
        fprintf(out, "; clearance: %d clear, %d marginal, %d obstructed", links.clearances[verdict_clear],
                links.clearances[verdict_marginal], links.clearances[verdict_obstructed]);
    fprintf(out, "; %zu one-sided link names\n", report.one_sided.size());
}

// Returns the element with its leading separator; first must be true for exactly the first clash,
// or the array gets a stray or missing comma. The false given to terrain_json says that clear
// heights were not searched, so those figures are null.
std::string clash_json(const server_set& set, const terrain_pair& pair, const terrain_link& link, bool first) {
    const server &a = set.servers[pair.a], &b = set.servers[pair.b];
    return std::string(first ? "\n  " : ",\n  ") + "{\"a\": " + json_string(a.alias()) + ", \"b\": " +
           json_string(b.alias()) + ", \"channel_a\": " + json_string(channel_text(a.channel_hz)) +
           ", \"channel_b\": " + json_string(channel_text(b.channel_hz)) + ", \"relation\": \"" +
           relation_name(pair.relation) + "\", \"distance_miles\": " + miles_text(link.distance_miles) +
           ", \"reach_miles\": " + miles_text(pair_reach_miles(set, pair)) + ", \"terrain\": " +
           terrain_json(link, false) + "}";
}

// Finishes the object that write_terrain_clashes opens: the last brace written here closes the one
// before "clashes". The map is ordered by its key, so channels come out in rising frequency.
void channels_json(const std::map<long, channel_count>& channels, FILE* out) {
    fputs("\"channels\": [", out);
    size_t n = 0;
    for (const auto& [hz, c] : channels) {
        std::string json = std::string(n++ ? ",\n  " : "\n  ") + "{\"channel\": " + json_string(channel_text(hz)) +
                           ", \"servers\": " + std::to_string(c.servers) +
                           ", \"clashing_pairs\": " + std::to_string(c.clashing_pairs) + "}";
        fputs(json.c_str(), out);
    }
    fputs(channels.empty() ? "]}\n" : "\n]}\n", out);
}

// What the text keeps of a clash until its columns are measured.
struct clash_row {
    // A row takes 24 bytes with the usual alignment: 8 for the two server indices, 4 for the small
    // fields and the flag, 12 for the floats. Server indices must fit in 32 bits and the enum
    // values in 8, as they are cast down on the way in and cast back for their names.
    uint32_t a, b;
    uint8_t relation, verdict, clearance;
    // Tells whether clearance means anything: set only for a link that was judged, and not by its
    // length. Otherwise the column shows a dash.
    bool has_profile;
    float miles, margin, loss;
};

// Makes the ten cells in the order of the headings in write_terrain_clashes. It runs twice for
// each row, once to measure and once to print, so the server set must not change in between or the
// widths no longer fit.
std::vector<std::string> clash_text_cells(const server_set& set, const clash_row& c) {
    const server &a = set.servers[c.a], &b = set.servers[c.b];
    std::vector<std::string> cells = {a.alias(),
                                      b.alias(),
                                      channel_text(a.channel_hz),
                                      channel_text(b.channel_hz),
                                      relation_name(static_cast<channel_relation>(c.relation)),
                                      miles_text(c.miles),
                                      link_verdict_name(static_cast<link_verdict>(c.verdict))};
    // A pair without terrain has no margin or loss, and the values stored for it must not be
    // printed as if they were figures.
    bool judged_row = c.verdict != link_no_terrain;
    cells.push_back(judged_row ? fixed(c.margin, 1) : "-");
    cells.push_back(judged_row ? fixed(c.loss, 1) : "-");
    cells.push_back(c.has_profile ? verdict_name(static_cast<terrain_verdict>(c.clearance)) : "-");
    return cells;
}

}  // namespace

// Any format other than "json" and "csv" gives text. Only the text names the model, so settings
// and by_length go no further than that branch.
void write_terrain_links(const server_set& set, const terrain_link_report& links, const terrain_settings& settings,
                         bool by_length, const std::string& format, FILE* out) {
    if (format == "json")
        links_json(set, links, out);
    else if (format == "csv")
        links_csv(set, links, out);
    else
        links_text(set, links, settings, by_length, out);
}

size_t write_terrain_clashes(const server_set& set, const dem_set* dem, const terrain_settings& settings,
                             const std::string& format, FILE* out, std::vector<std::pair<size_t, size_t>>* ends,
                             FILE* progress) {
    bool json = format == "json", csv = format == "csv";
    size_t count = 0;
    std::vector<clash_row> rows;
    std::vector<std::string> cells;
    // The array is opened before the search starts, so that each clash can be written when it is
    // found; it is closed below once the number is known.
    if (json) fputs("{\"clashes\": [", out);
    if (csv) {
        cells = {"a", "b", "channel_a", "channel_b", "relation", "distance_miles", "reach_miles"};
        for (const std::string& name : terrain_csv_names()) cells.push_back(name);
        print_csv_row(out, cells);
    }
    // The search calls the lambda once for each clash and returns the channel counts only when it
    // has finished. That is why the channels follow the clashes in the JSON and the text summary
    // comes last.
    std::map<long, channel_count> channels =
        for_each_terrain_clash(set, dem, settings, [&](const terrain_pair& pair, const terrain_link& link) {
            // Filled whatever the format, and in the order in which the clashes are found.
            if (ends) ends->push_back({pair.a, pair.b});
            if (json) {
                fputs(clash_json(set, pair, link, count == 0).c_str(), out);
            } else if (csv) {
                const server &a = set.servers[pair.a], &b = set.servers[pair.b];
                // The vector is shared by all the rows: this assignment drops the previous row
                // before terrain_cells appends to it.
                cells = {a.alias(),
                         b.alias(),
                         channel_text(a.channel_hz),
                         channel_text(b.channel_hz),
                         relation_name(pair.relation),
                         miles_text(link.distance_miles),
                         miles_text(pair_reach_miles(set, pair))};
                terrain_cells(link, false, cells);
                print_csv_row(out, cells);
            } else {
                const link_figures& f = link.figures;
                // Only these figures are kept, not the whole link, because the text must hold
                // every clash until the search ends. A float's seven or so digits are ample for a
                // margin or loss printed to one decimal.
                rows.push_back({static_cast<uint32_t>(pair.a), static_cast<uint32_t>(pair.b),
                                static_cast<uint8_t>(pair.relation), static_cast<uint8_t>(f.verdict),
                                static_cast<uint8_t>(f.clearance_verdict), judged(link) && !f.by_length,
                                static_cast<float>(link.distance_miles), static_cast<float>(f.margin_db),
                                static_cast<float>(f.path_loss_db)});
            }
            // Counted after the clash is written, since count == 0 is what marks the first JSON
            // element.
            ++count;
        }, progress);
    if (json) {
        fputs(count == 0 ? "],\n" : "\n],\n", out);
        channels_json(channels, out);
        return count;
    }
    // CSV ends with its last row; a summary line would be read as data.
    if (csv) return count;
    if (!rows.empty()) {
        std::vector<size_t> widths;
        // Headings are measured with the rows, so a column is never narrower than its title. The
        // list is repeated for printing, and the two must stay the same.
        measure_row(widths, {"A", "B", "CHANNEL A", "CHANNEL B", "RELATION", "MILES", "VERDICT", "MARGIN DB", "LOSS DB",
                             "CLEARANCE"});
        for (const clash_row& c : rows) measure_row(widths, clash_text_cells(set, c));
        print_row(out, widths, {"A", "B", "CHANNEL A", "CHANNEL B", "RELATION", "MILES", "VERDICT", "MARGIN DB",
                                "LOSS DB", "CLEARANCE"});
        for (const clash_row& c : rows) print_row(out, widths, clash_text_cells(set, c));
    }
    // The map can also hold channels with no clash, so each adds 1 only if it has a clashing pair:
    // counts of 4, 0 and 1 give 2.
    int busy = 0;
    for (const auto& [hz, c] : channels) busy += c.clashing_pairs > 0;
    // A null dem decides both the wording and the model named, so the two cannot disagree.
    fprintf(out, "%s: %zu clashing pairs on %d channels %s by %s\n", set.path.c_str(), count, busy,
            dem ? "over the terrain" : "by their length", model_text(settings, dem == nullptr).c_str());
    return count;
}
