// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/terrain_forms.h"

#include "answers/terrain_paths.h"
#include "forms/list_forms.h"
#include "forms/output.h"
#include "forms/terrain_cells.h"

namespace {

const char* status_of(const terrain_link_report& links, size_t i) {
    return links.report.links[i].status == link_no_position ? "no_position" : terrain_status(links.terrain[i]);
}

void links_json(const server_set& set, const terrain_link_report& links, FILE* out) {
    const auto& s = set.servers;
    const link_report& report = links.report;
    fputs("{\"links\": [", out);
    for (size_t i = 0; i < report.links.size(); ++i) {
        const named_link& l = report.links[i];
        bool placed = l.status != link_no_position;
        std::string json = std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(l.name) +
                           ", \"a\": " + json_string(s[l.a].alias()) + ", \"b\": " + json_string(s[l.b].alias()) +
                           ", \"distance_miles\": " + (placed ? miles_text(links.terrain[i].distance_miles) : "null") +
                           ", \"reach_miles\": " + miles_text(l.reach_miles) + ", \"status\": \"" + status_of(links, i) +
                           "\", \"terrain\": " + (placed ? terrain_json(links.terrain[i], true) : "null") + "}";
        fputs(json.c_str(), out);
    }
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
            if (placed)
                terrain_cells(links.terrain[r - 1], true, cells);
            else
                cells.insert(cells.end(), terrain_csv_names().size(), "");
            cells.push_back("");
        } else {
            const one_sided_entry& e = report.one_sided[r - 1 - n];
            cells = {e.name, s[e.server].alias(), "", "", "", "one_sided"};
            cells.insert(cells.end(), terrain_csv_names().size(), "");
            cells.push_back(std::to_string(s[e.server].line));
        }
    });
}

void links_text(const server_set& set, const terrain_link_report& links, FILE* out) {
    const auto& s = set.servers;
    const link_report& report = links.report;
    if (!report.links.empty())
        print_columns(out, report.links.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
            if (r == 0) {
                cells = {"LINK", "A", "B", "MILES"};
                for (const std::string& name : terrain_text_names()) cells.push_back(name);
                cells.push_back("STATUS");
                return;
            }
            const named_link& l = report.links[r - 1];
            bool placed = l.status != link_no_position;
            cells = {l.name, s[l.a].alias(), s[l.b].alias(), placed ? miles_text(links.terrain[r - 1].distance_miles) : "-"};
            if (placed)
                terrain_text_cells(links.terrain[r - 1], true, cells);
            else
                cells.insert(cells.end(), terrain_text_names().size(), "-");
            cells.push_back(status_of(links, r - 1));
        });
    for (size_t i = 0; i < report.links.size(); ++i)
        if (report.links[i].status != link_no_position && !judged(links.terrain[i]))
            fprintf(out, "%s %s-%s: no_terrain: %s\n", report.links[i].name.c_str(), s[report.links[i].a].alias().c_str(),
                    s[report.links[i].b].alias().c_str(), no_terrain_reason(links.terrain[i]).c_str());
    write_one_sided(set, report, out);
    fprintf(out,
            "%s: %zu links over the terrain: %d clear, %d marginal, %d obstructed, %d without terrain; %zu "
            "one-sided link names\n",
            set.path.c_str(), report.links.size(), links.verdicts[verdict_clear], links.verdicts[verdict_marginal],
            links.verdicts[verdict_obstructed], links.verdicts[verdict_no_terrain], report.one_sided.size());
}

void clashes_json(const server_set& set, const terrain_clash_report& report, FILE* out) {
    const auto& s = set.servers;
    fputs("{\"clashes\": [", out);
    for (size_t n = 0; n < report.clashes.size(); ++n) {
        size_t k = report.clashes[n];
        const terrain_pair& pair = report.pairs[k];
        const server &a = s[pair.a], &b = s[pair.b];
        std::string json = std::string(n ? ",\n  " : "\n  ") + "{\"a\": " + json_string(a.alias()) +
                           ", \"b\": " + json_string(b.alias()) + ", \"channel_a\": " + json_string(channel_text(a.channel_hz)) +
                           ", \"channel_b\": " + json_string(channel_text(b.channel_hz)) + ", \"relation\": \"" +
                           relation_name(pair.relation) + "\", \"distance_miles\": " +
                           miles_text(report.terrain[k].distance_miles) + ", \"reach_miles\": " +
                           miles_text(pair_reach_miles(set, pair)) + ", \"terrain\": " +
                           terrain_json(report.terrain[k], false) + "}";
        fputs(json.c_str(), out);
    }
    fputs(report.clashes.empty() ? "],\n\"channels\": [" : "\n],\n\"channels\": [", out);
    size_t n = 0;
    for (const auto& [hz, c] : report.channels) {
        std::string json = std::string(n++ ? ",\n  " : "\n  ") + "{\"channel\": " + json_string(channel_text(hz)) +
                           ", \"servers\": " + std::to_string(c.servers) +
                           ", \"clashing_pairs\": " + std::to_string(c.clashing_pairs) + "}";
        fputs(json.c_str(), out);
    }
    fputs(report.channels.empty() ? "]}\n" : "\n]}\n", out);
}

void clashes_table(const server_set& set, const terrain_clash_report& report, bool csv, FILE* out) {
    const auto& s = set.servers;
    table_rows row = [&](size_t r, std::vector<std::string>& cells) {
        if (r == 0) {
            if (csv) {
                cells = {"a", "b", "channel_a", "channel_b", "relation", "distance_miles", "reach_miles"};
                for (const std::string& name : terrain_csv_names()) cells.push_back(name);
            } else {
                cells = {"A", "B", "CHANNEL A", "CHANNEL B", "RELATION", "MILES", "VERDICT", "LOSS", "MARGIN"};
            }
            return;
        }
        size_t k = report.clashes[r - 1];
        const terrain_pair& pair = report.pairs[k];
        const server &a = s[pair.a], &b = s[pair.b];
        const terrain_link& t = report.terrain[k];
        cells = {a.alias(),  b.alias(), channel_text(a.channel_hz), channel_text(b.channel_hz), relation_name(pair.relation),
                 miles_text(t.distance_miles)};
        if (csv) {
            cells.push_back(miles_text(pair_reach_miles(set, pair)));
            terrain_cells(t, false, cells);
        } else {
            cells.push_back(verdict_name(t.figures.verdict));
            cells.push_back(judged(t) ? fixed(t.figures.path_loss_db, 1) : "-");
            cells.push_back(judged(t) ? fixed(t.figures.margin_db, 1) : "-");
        }
    };
    if (csv) {
        print_csv(out, report.clashes.size() + 1, row);
        return;
    }
    if (!report.clashes.empty()) print_columns(out, report.clashes.size() + 1, row);
    int busy = 0;
    for (const auto& [hz, c] : report.channels) busy += c.clashing_pairs > 0;
    fprintf(out, "%s: %zu clashing pairs on %d channels over the terrain\n", set.path.c_str(), report.clashes.size(), busy);
}

}  // namespace

void write_terrain_links(const server_set& set, const terrain_link_report& links, const std::string& format, FILE* out) {
    if (format == "json")
        links_json(set, links, out);
    else if (format == "csv")
        links_csv(set, links, out);
    else
        links_text(set, links, out);
}

void write_terrain_clashes(const server_set& set, const terrain_clash_report& report, const std::string& format,
                           FILE* out) {
    if (format == "json")
        clashes_json(set, report, out);
    else
        clashes_table(set, report, format == "csv", out);
}
