// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/list_forms.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "answers/clashes.h"
#include "answers/pairs.h"
#include "forms/output.h"
#include "forms/terrain_cells.h"
#include "geo/geo.h"

namespace {

// JSON written as it grows, never held whole.
void hand_on(std::string& json, FILE* out) {
    // Up to 65536 bytes stay in the string, so a caller must still write what is left after its
    // last call.
    if (json.size() <= 65536) return;
    fputs(json.c_str(), out);
    json.clear();
}

void lint_json(const lint_report& report, FILE* out) {
    std::string json = "{\"findings\": [";
    for (size_t i = 0; i < report.findings.size(); ++i) {
        const finding& f = report.findings[i];
        // The separator goes before a finding, with the comma left out at i = 0, so no comma
        // trails the last one. An empty report closes on the same line as it opened.
        json += std::string(i ? ",\n  " : "\n  ") + "{\"line\": " + std::to_string(f.line) + ", \"severity\": " +
                (f.error ? "\"error\"" : "\"warning\"") + ", \"code\": " + json_string(f.code) +
                ", \"message\": " + json_string(f.message) + ", \"text\": " + json_string(f.text) + "}";
        hand_on(json, out);
    }
    json += report.findings.empty() ? "]}\n" : "\n]}\n";
    fputs(json.c_str(), out);
}

// What the forms of the clashes share while they print block by block: the channels'
// texts, by channel, and what each block found and is to print.
struct clash_blocks {
    // Held by pointer: the set must outlive the blocks.
    const server_set* set;
    FILE* out;
    bool json;
    // Filled in blocks_for before a search starts and only read from then on.
    std::map<long, std::string> channel_texts;
    std::vector<std::string> text;                // what each block prints
    std::vector<size_t> found;                    // and how many clashes that is
    std::vector<std::vector<std::string>> cells;  // each block's row, its memory serving the next
    // The clashes of the blocks finished so far; it is the full total only once the search has
    // returned.
    size_t count = 0;
};

clash_blocks blocks_for(const server_set& set, FILE* out, bool json) {
    clash_blocks p{&set, out, json, {}, std::vector<std::string>(pair_search_slots),
                   std::vector<size_t>(pair_search_slots, 0), std::vector<std::vector<std::string>>(pair_search_slots), 0};
    // A frequency already in the map is left as it is, so servers on the same channel share one
    // text.
    for (const server& one : set.servers) p.channel_texts.emplace(one.channel_hz, channel_text(one.channel_hz));
    return p;
}

const std::string& channel_of(const clash_blocks& p, size_t server) {
    // The result of find is used untested, which holds because blocks_for entered the frequency of
    // every server in the set. The servers must not change channel while the blocks are in use.
    return p.channel_texts.find(p.set->servers[server].channel_hz)->second;
}

void print_block(clash_blocks& p, size_t slot) {
    // Each clash of JSON is written after a comma, but for the first of all.
    size_t skip = p.json && p.count == 0 && !p.text[slot].empty() ? 1 : 0;
    // The text of a JSON block begins with a comma, and skip = 1 starts the write at the newline
    // after it. A first block without clashes leaves count at 0, so the next block that has some
    // drops its comma instead.
    fwrite(p.text[slot].data() + skip, 1, p.text[slot].size() - skip, p.out);
    // Added after skip is worked out, since skip asks whether an earlier block had clashes.
    p.count += p.found[slot];
    // The slot is used again for a later block, which would print these clashes a second time if
    // the text stayed.
    p.text[slot].clear();
    p.found[slot] = 0;
}

// Fills the slot's own row with the seven columns that the CSV and the text table share. The
// reference is good until the next call for the same slot, which overwrites the row.
const std::vector<std::string>& cells_of(clash_blocks& p, size_t slot, const clash& c) {
    const auto& s = p.set->servers;
    std::vector<std::string>& row = p.cells[slot];
    row.resize(7);
    row[0] = s[c.a].alias();
    row[1] = s[c.b].alias();
    row[2] = channel_of(p, c.a);
    row[3] = channel_of(p, c.b);
    row[4] = relation_name(c.relation);
    row[5] = miles_text(c.distance_miles);
    row[6] = miles_text(c.reach_miles);
    return row;
}

size_t clashes_json(clash_blocks& p) {
    const auto& s = p.set->servers;
    // Written before the search, because print_block sends the blocks straight to the same output
    // while the search runs.
    fputs("{\"clashes\": [", p.out);
    std::vector<channel_count> channels = for_each_clash_in_blocks(
        *p.set,
        [&](size_t slot, const clash& c) {
            ++p.found[slot];
            // Every clash starts with a comma, as this callback works on one block and cannot tell
            // whether clashes were printed before it; print_block drops the very first.
            p.text[slot] += ",\n  {\"a\": " + json_string(s[c.a].alias()) + ", \"b\": " + json_string(s[c.b].alias()) +
                            ", \"channel_a\": " + json_string(channel_of(p, c.a)) + ", \"channel_b\": " +
                            json_string(channel_of(p, c.b)) + ", \"relation\": \"" + relation_name(c.relation) +
                            "\", \"distance_miles\": " + miles_text(c.distance_miles) +
                            ", \"reach_miles\": " + miles_text(c.reach_miles) + "}";
        },
        [&](size_t slot) { print_block(p, slot); });
    // p.count is final here, so it tells whether the list of clashes is closed on its own line or
    // right after its bracket.
    std::string json = p.count == 0 ? "],\n\"channels\": [" : "\n],\n\"channels\": [";
    for (size_t i = 0; i < channels.size(); ++i) {
        const channel_count& c = channels[i];
        json += std::string(i ? ",\n  " : "\n  ") + "{\"channel\": " + json_string(channel_text(c.channel_hz)) +
                ", \"servers\": " + std::to_string(c.servers) + ", \"clashing_pairs\": " + std::to_string(c.clashing_pairs) +
                "}";
    }
    json += channels.empty() ? "]}\n" : "\n]}\n";
    fputs(json.c_str(), p.out);
    return p.count;
}

size_t clashes_csv(clash_blocks& p) {
    print_csv_row(p.out, {"a", "b", "channel_a", "channel_b", "relation", "distance_miles", "reach_miles"});
    for_each_clash_in_blocks(
        *p.set,
        [&](size_t slot, const clash& c) {
            // The count does not show in the CSV itself; print_block sums it for the value
            // returned.
            ++p.found[slot];
            append_csv_row(p.text[slot], cells_of(p, slot, c));
        },
        [&](size_t slot) { print_block(p, slot); });
    return p.count;
}

// Searches twice: a column's width is known only after the last clash, so the first search
// measures and the second prints with the widths settled. This spares holding all the rows in
// memory.
size_t clashes_text(clash_blocks& p) {
    const auto& s = p.set->servers;
    const std::vector<std::string> head = {"A", "B", "CHANNEL A", "CHANNEL B", "RELATION", "MILES", "REACH"};
    std::vector<size_t> widths;
    measure_row(widths, head);
    // The first search measures from the texts' lengths alone, held by server.
    std::vector<uint8_t> alias_length(s.size()), channel_length(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The cap keeps the length within a byte: without it an alias of 256 characters would be
        // stored as 0. Longer aliases count as 255 when the column is measured.
        alias_length[i] = static_cast<uint8_t>(std::min<size_t>(255, s[i].alias().size()));
        channel_length[i] = static_cast<uint8_t>(channel_of(p, i).size());
    }
    // Each slot starts from the widths of the headings, so a column is at least as wide as its
    // title.
    std::vector<std::vector<size_t>> block_widths(pair_search_slots, widths);
    std::vector<channel_count> channels = for_each_clash_in_blocks(
        *p.set,
        [&](size_t slot, const clash& c) {
            ++p.found[slot];
            // The seven lengths must keep the order of the columns in head and cells_of, or a
            // column gets the width of another.
            size_t lengths[7] = {alias_length[c.a], alias_length[c.b], channel_length[c.a], channel_length[c.b],
                                 strlen(relation_name(c.relation)), miles_text(c.distance_miles).size(),
                                 miles_text(c.reach_miles).size()};
            for (int k = 0; k < 7; ++k) block_widths[slot][k] = std::max(block_widths[slot][k], lengths[k]);
        },
        [&](size_t slot) {
            p.count += p.found[slot];
            p.found[slot] = 0;
            // A slot's widths are not reset between blocks. They only grow, so merging an earlier
            // block's maximum again changes nothing.
            for (int k = 0; k < 7; ++k) widths[k] = std::max(widths[k], block_widths[slot][k]);
        });
    // The total comes from the first search. The second leaves found at 0, so print_block adds
    // nothing more to p.count.
    size_t count = p.count;
    // Without clashes neither the headings nor the second search are needed, and just the summary
    // line is printed.
    if (count > 0) {
        print_row(p.out, widths, head);
        for_each_clash_in_blocks(
            *p.set, [&](size_t slot, const clash& c) { append_row(p.text[slot], widths, cells_of(p, slot, c)); },
            [&](size_t slot) { print_block(p, slot); });
    }
    int busy = 0;
    // Adds 1 for a channel with at least one clashing pair; channels whose servers do not clash
    // are left out of the summary's number.
    for (const channel_count& c : channels) busy += c.clashing_pairs > 0;
    fprintf(p.out, "%s: %zu clashing pairs on %d channels\n", p.set->path.c_str(), count, busy);
    return count;
}

void links_json(const server_set& set, const link_report& report, FILE* out) {
    const auto& s = set.servers;
    std::string json = "{\"links\": [";
    for (size_t i = 0; i < report.links.size(); ++i) {
        const named_link& l = report.links[i];
        // A link without a position has null for its distance, so that a reader cannot take it for
        // 0 miles; its reach is given all the same.
        json += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(l.name) + ", \"a\": " +
                json_string(s[l.a].alias()) + ", \"b\": " + json_string(s[l.b].alias()) +
                ", \"distance_miles\": " + (l.status == link_no_position ? "null" : miles_text(l.distance_miles)) +
                ", \"reach_miles\": " + miles_text(l.reach_miles) + ", \"status\": \"" + link_status_name(l.status) +
                "\"}";
        hand_on(json, out);
    }
    json += report.links.empty() ? "],\n\"one_sided\": [" : "\n],\n\"one_sided\": [";
    for (size_t i = 0; i < report.one_sided.size(); ++i) {
        // The entry's server is an index into the set's servers, from which the alias and the line
        // in the list are taken.
        const one_sided_entry& e = report.one_sided[i];
        json += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(e.name) + ", \"alias\": " +
                json_string(s[e.server].alias()) + ", \"line\": " + std::to_string(s[e.server].line) + "}";
        hand_on(json, out);
    }
    json += report.one_sided.empty() ? "]}\n" : "\n]}\n";
    fputs(json.c_str(), out);
}

void links_csv(const server_set& set, const link_report& report, FILE* out) {
    const auto& s = set.servers;
    size_t n = report.links.size();
    // One table holds both lists: row 0 is the heading, rows 1 to n the links, and the rest the
    // one-sided names. With 3 links, row 4 is one_sided[0].
    print_csv(out, 1 + n + report.one_sided.size(), [&](size_t r, std::vector<std::string>& cells) {
        if (r == 0) {
            cells = {"name", "a", "b", "distance_miles", "reach_miles", "status", "line"};
        } else if (r <= n) {
            const named_link& l = report.links[r - 1];
            // A link leaves the line column empty, as it has two servers. All three kinds of row
            // must keep seven cells in the same order.
            cells = {l.name, s[l.a].alias(), s[l.b].alias(), l.status == link_no_position ? "" : miles_text(l.distance_miles),
                     miles_text(l.reach_miles), link_status_name(l.status), ""};
        } else {
            const one_sided_entry& e = report.one_sided[r - 1 - n];
            // Marked by the status one_sided, with b and both distances empty, since just one
            // server is known for the name.
            cells = {e.name, s[e.server].alias(), "", "", "", "one_sided", std::to_string(s[e.server].line)};
        }
    });
}

void links_text(const server_set& set, const link_report& report, FILE* out) {
    const auto& s = set.servers;
    int out_of_reach = 0;
    for (const named_link& l : report.links) out_of_reach += l.status == link_out_of_reach;
    // With no links the table is left out, heading included; the summary line below is printed in
    // any case.
    if (!report.links.empty())
        print_columns(out, report.links.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
            if (r == 0) {
                cells = {"LINK", "A", "B", "MILES", "REACH", "STATUS"};
                return;
            }
            const named_link& l = report.links[r - 1];
            cells = {l.name, s[l.a].alias(), s[l.b].alias(), l.status == link_no_position ? "-" : miles_text(l.distance_miles),
                     miles_text(l.reach_miles), link_status_name(l.status)};
        });
    // Comes after the links' table, because it puts a blank line first when the report has links.
    write_one_sided(set, report, out);
    fprintf(out, "%s: %zu links, %d out of reach, %zu one-sided link names\n", set.path.c_str(), report.links.size(),
            out_of_reach, report.one_sided.size());
}

// The aliases of the servers in reach on a channel, parted by separator.
std::string aliases_of(const server_set& set, const channel_rank& r, const char* separator, bool quoted) {
    std::string text;
    for (size_t i = 0; i < r.servers.size(); ++i) {
        if (i) text += separator;
        // Quoted aliases become the elements of a JSON array, whose brackets the caller writes;
        // the plain ones serve the CSV and text tables.
        text += quoted ? json_string(set.servers[r.servers[i]].alias()) : set.servers[r.servers[i]].alias();
    }
    return text;
}

void channel_json(const server_set& set, const channel_answer& answer, const std::string& grid, FILE* out) {
    char head[160];
    snprintf(head, sizeof head, "{\"location\": {\"lat\": %.4f, \"lon\": %.4f, \"grid\": ", answer.at.lat,
             within_half_turn(answer.at.lon));
    // The grid is added outside the fixed buffer, as a JSON string, so head needs room for the two
    // numbers and their keys alone.
    std::string json = head + json_string(grid) + "}, \"height_ft\": " + std::to_string(answer.height_ft);
    // Without settings the keys of the model are left out altogether, rather than written as null.
    if (answer.settings) {
        const terrain_settings& t = *answer.settings;
        bool itm = t.model == model_itm;
        char fractions[80];
        // Holds the first value, the second key and the second value in one piece: 50 and 90 give
        // 50, "confidence_pct": 90, which follows the time_pct key written below.
        snprintf(fractions, sizeof fractions, "%g, \"confidence_pct\": %g", t.itm.time_pct, t.itm.confidence_pct);
        // The two percentages are read from the itm settings, so for another model both keys stay
        // but are null.
        json += std::string(", \"model\": \"") + loss_model_name(t.model) + "\", \"time_pct\": " +
                (itm ? fractions : "null, \"confidence_pct\": null");
    }
    json += ", \"ranking\": [";
    for (size_t i = 0; i < answer.ranking.size(); ++i) {
        const channel_rank& r = answer.ranking[i];
        json += std::string(i ? ",\n  " : "\n  ") + "{\"channel\": " + json_string(channel_text(r.channel_hz)) +
                ", \"same_in_reach\": " + std::to_string(r.same_in_reach) + ", \"neighbour_in_reach\": " +
                std::to_string(r.neighbour_in_reach) + ", \"score\": " + std::to_string(r.score) + ", \"servers\": [" +
                aliases_of(set, r, ", ", true) + "]}";
    }
    // The same ending serves an empty ranking, as a line break between the brackets is still valid
    // JSON.
    json += "\n]}\n";
    fputs(json.c_str(), out);
}

}  // namespace

const char* relation_name(channel_relation relation) { return relation == relation_same ? "same" : "neighbour"; }

// Any status other than the two tested reads as no_position, so a new one needs its own case here.
// The words go into the JSON, the CSV and the text table alike.
const char* link_status_name(link_status status) {
    return status == link_ok ? "ok" : status == link_out_of_reach ? "out_of_reach" : "no_position";
}

void write_lint(const lint_report& report, const std::string& list, const std::string& format, FILE* out) {
    if (format == "json") {
        lint_json(report, out);
        return;
    }
    bool csv = format == "csv";
    const std::vector<finding>& findings = report.findings;
    // Serves both the CSV and the text form, which number their rows differently: the CSV has a
    // heading at row 0, the text table has none.
    table_rows row = [&](size_t r, std::vector<std::string>& cells) {
        if (csv && r == 0) {
            cells = {"line", "severity", "code", "message", "text"};
            return;
        }
        // csv counts as 1 or 0, so row 1 of the CSV and row 0 of the text table both show
        // findings[0].
        const finding& f = findings[r - csv];
        cells = {std::to_string(f.line), f.error ? "error" : "warning", f.code, f.message};
        if (csv) cells.push_back(f.text);
    };
    if (csv) {
        print_csv(out, findings.size() + 1, row);
    } else {
        print_columns(out, findings.size(), row);
        // The warnings are what remains after the errors: 5 findings with 2 errors give 3. This
        // relies on report.errors counting the findings that have error set.
        fprintf(out, "%s: %d errors, %zu warnings\n", list.c_str(), report.errors, findings.size() - report.errors);
    }
}

size_t write_clashes(const server_set& set, const std::string& format, FILE* out) {
    // The json flag must agree with the form chosen below, since it makes print_block drop the
    // first character of the output's first clash.
    clash_blocks blocks = blocks_for(set, out, format == "json");
    if (format == "json") return clashes_json(blocks);
    if (format == "csv") return clashes_csv(blocks);
    return clashes_text(blocks);
}

void write_links(const server_set& set, const link_report& report, const std::string& format, FILE* out) {
    if (format == "json")
        links_json(set, report, out);
    else if (format == "csv")
        links_csv(set, report, out);
    else
        links_text(set, report, out);
}

void write_one_sided(const server_set& set, const link_report& report, FILE* out) {
    if (report.one_sided.empty()) return;
    // The blank line parts this table from a links table above it; a report without links has none
    // to part from.
    if (!report.links.empty()) fputs("\n", out);
    print_columns(out, report.one_sided.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
        if (r == 0) {
            cells = {"ONE-SIDED", "ALIAS", "LINE"};
            return;
        }
        const one_sided_entry& e = report.one_sided[r - 1];
        cells = {e.name, set.servers[e.server].alias(), std::to_string(set.servers[e.server].line)};
    });
}

void write_channel(const server_set& set, const channel_answer& answer, const std::string& format, FILE* out) {
    std::string grid = grid_square_of(static_cast<float>(answer.at.lat), static_cast<float>(answer.at.lon)).text;
    if (format == "json") {
        channel_json(set, answer, grid, out);
        return;
    }
    bool csv = format == "csv";
    const std::vector<channel_rank>& ranking = answer.ranking;
    // Row 0 is the heading, so row i shows ranking[i - 1] and i itself is the rank, counted from 1
    // in the order the answer gives.
    table_rows row = [&](size_t i, std::vector<std::string>& cells) {
        if (i == 0) {
            cells = csv ? std::vector<std::string>{"rank", "channel", "same_in_reach", "neighbour_in_reach", "score", "servers"}
                        : std::vector<std::string>{"RANK", "CHANNEL", "SAME", "NEIGHBOUR", "SCORE", "IN REACH"};
            return;
        }
        const channel_rank& r = ranking[i - 1];
        // The CSV parts the aliases by spaces and the text table by commas, both within one cell.
        cells = {std::to_string(i), channel_text(r.channel_hz), std::to_string(r.same_in_reach),
                 std::to_string(r.neighbour_in_reach), std::to_string(r.score), aliases_of(set, r, csv ? " " : ", ", false)};
    };
    // Returns before the sentence about the new server, which would otherwise stand above the
    // CSV's heading.
    if (csv) {
        print_csv(out, ranking.size() + 1, row);
        return;
    }
    double lon = within_half_turn(answer.at.lon);  // shown within (-180, 180]
    // An answer over the terrain must carry its settings, as they are read here without a test.
    // When by_length is set, the words about the terrain are left out of the sentence.
    if (answer.over_terrain)
        fprintf(out, "A new server at %.4f,%.4f (%s), antenna %d ft, heard %sby %s (margin of 0 dB or more):\n",
                answer.at.lat, lon, grid.c_str(), answer.height_ft, answer.by_length ? "" : "over the terrain ",
                model_text(*answer.settings, answer.by_length).c_str());
    else
        fprintf(out, "A new server at %.4f,%.4f (%s), antenna %d ft, radio horizon %s miles:\n", answer.at.lat, lon,
                grid.c_str(), answer.height_ft, miles_text(radio_horizon(answer.height_ft)).c_str());
    print_columns(out, ranking.size() + 1, row);
}
