// SPDX-License-Identifier: GPL-3.0-or-later
#include "check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "answers.h"
#include "coverage_answer.h"
#include "terrain_answers.h"
#include "channel_plan.h"
#include "core/state.h"
#include "core/text.h"
#include "export.h"
#include "files/config.h"
#include "geo/coordinate_text.h"
#include "geo/geo.h"
#include "map/map_draw.h"
#include "options.h"
#include "output.h"
#include "page_export.h"
#include "pairs.h"
#include "picture.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "program/startup.h"
#include "servers/display_filter.h"

const char* const check_usage = R"(Usage: packetplan-check [--list FILE] [--config FILE] [--format text|csv|json] COMMAND [ARGS]

Answers a network coordinator's questions from packetplan's own files.

Commands:
  lint                            every record the program would skip, cut or misread
  clashes [--png FILE]            servers on the same or a neighbour channel that reach each other
  links [--png FILE]              named links: out of reach, one-sided, without a position
  channel LOCATION [--height FT]  the channels ranked for a new server at LOCATION
  profile A B [--png FILE] [--height-a FT] [--height-b FT]
                                  the path from A to B over the terrain (needs a DEM)
  relay A B [--height FT] [--count N] [--png FILE]
                                  the best places for a relay between A and B
  export [--format geojson|kml|csv] [--output FILE]   servers and links for GIS tools
  export --format html [--output FILE]
                                  the network as a web page: the map, servers, links
  coverage SITE --dem PATH [--radius MILES] [--height FT] [--rx-height FT]
           [--png FILE] [--kml FILE] [--geotiff FILE]   where SITE is heard over the terrain
  coverage --channel MHZ --dem PATH [the same options]  a channel's servers and collision areas

With a DEM (--dem, or a line dem=PATH in plan.ini) links, clashes, channel, lint and
relay judge every path over the terrain: Fresnel clearance, path loss and margin.
A and B: an alias of the list or a LOCATION.

Options:
  --list FILE       the server list (default: the one packetplan would load, named
                    after the map of plan.ini, else twometer.pln)
  --config FILE     the configuration (default: plan.ini, when there is one)
  --format F        text (default), csv or json; for export geojson (default), kml,
                    csv or html (one page that opens from a file, with Leaflet
                    from the Debian package libjs-leaflet inside)
  --channels FILE   another channel plan than the program's 48 or the channels= file
                    of the configuration: one channel in MHz a line (144 to 148),
                    "reserved" after one never suggested, spacing=KHZ, # comments
  --spacing KHZ     the distance of neighbour channels (default: the plan's, or 10)
  --height FT       antenna height of the new server of channel or the relay
                    (default 50), or in place of the site's record for coverage
  --output FILE     where export writes (default: standard output)
  --png FILE        draws the findings over a map, fitted to them (profile: the
                    path; relay, coverage: the candidates or the area)
  --centre LOCATION the picture's centre (with --png)
  --zoom N          screen pixels per map pixel: 0.25, 0.5, 1, 2, 4 or 8 (with --png)
  --map FILE        the map drawn (with --png; default the map of plan.ini)
  --dem PATH        a DEM raster, or a directory of them (repeatable; the first
                    that covers a point wins)
  --k K             the effective Earth radius factor (default 1.333)
  --freq MHZ        the frequency of every path (default: the channel of A)
  --power W         transmitter power (default 25)
  --gain DBI        antenna gain at each end (default 0)
  --loss DB         cable loss at each end (default 2)
  --sensitivity DBM receiver sensitivity (default -117)
  --help            this text
  --version         the program's name and version

LOCATION: a grid square (FN42ab), LAT,LON in decimal degrees, north and west
positive (42.36,71.06; N, S, E and W letters may follow: 48.85N,2.35E), or home.

Exit status: 0 nothing found, 1 findings (lint errors, clashes, out-of-reach,
obstructed or one-sided links, links without margin, an obstructed profile,
collision areas of coverage --channel), 2 bad usage, an input that cannot be read,
an output that cannot be written or a site outside every DEM.
)";

namespace {

int bad(FILE* err, const std::string& message) {
    fprintf(err, "packetplan-check: %s\n", message.c_str());
    return status_bad;
}

// Reads the configuration when there is one, as the program takes its words, and
// derives the server list's name from its map.
bool read_configuration(const check_options& options, bool& have_config, std::vector<std::string>& dems,
                        std::string& error) {
    std::string path = options.config.empty() ? "plan.ini" : options.config;
    int reason = 0;
    FILE* file = open_data_file(path.c_str(), "r", &reason);
    have_config = file != nullptr;
    if (!file) {
        // No plan.ini is none; one that is there but cannot be read is not taken as none.
        if (options.config.empty() && reason == ENOENT) return true;
        error = "cannot read the configuration " + path + ": " + strerror(reason);
        return false;
    }
    std::vector<config_setting> settings;
    read_config_words(file, &settings);
    dems = config_dem_paths(settings, path);
    fclose(file);
    derive_list_paths();
    return true;
}

}  // namespace

bool parse_location(const std::string& text, bool have_config, lat_lon& at, std::string& error) {
    if (text == "home") {
        if (!have_config) {
            error = "home needs a configuration (plan.ini or --config FILE)";
            return false;
        }
        home_to_work_position();
        at = {state.work_lat, state.work_lon};
        return true;
    }
    if (text.size() == 6 && valid_grid_square(text.c_str())) {
        at = grid_centre(text.c_str());
        return true;
    }
    size_t comma = text.find(',');
    double lat, lon;
    if (comma != std::string::npos && parse_coordinate(text.substr(0, comma), false, lat) &&
        parse_coordinate(text.substr(comma + 1), true, lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
        at = {lat, lon};
        return true;
    }
    error = "bad LOCATION \"" + text + "\": expected a grid square (FN42ab), LAT,LON (42.36,71.06 or 48.85N,2.35E) or home";
    return false;
}

std::string grid_of(lat_lon at) {
    state.work_lat = static_cast<float>(at.lat);
    state.work_lon = static_cast<float>(at.lon);
    latlon_to_grid();
    return state.grid_square;
}

void print_one_sided(const server_set& set, const link_report& report, FILE* out) {
    if (report.one_sided.empty()) return;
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

namespace {

const char* relation_name(channel_relation relation) { return relation == relation_same ? "same" : "neighbour"; }

const char* status_name(link_status status) {
    return status == link_ok ? "ok" : status == link_out_of_reach ? "out_of_reach" : "no_position";
}

int lint(const server_set& set, const std::string& format, FILE* out, const std::vector<finding>& more) {
    std::vector<finding> findings = lint_findings(set);
    findings.insert(findings.end(), more.begin(), more.end());
    std::stable_sort(findings.begin(), findings.end(), [](const finding& a, const finding& b) { return a.line < b.line; });
    int errors = 0;
    for (const finding& f : findings) errors += f.error;
    if (format == "json") {
        std::string json = "{\"findings\": [";
        for (size_t i = 0; i < findings.size(); ++i) {
            const finding& f = findings[i];
            json += std::string(i ? ",\n  " : "\n  ") + "{\"line\": " + std::to_string(f.line) + ", \"severity\": " +
                    (f.error ? "\"error\"" : "\"warning\"") + ", \"code\": " + json_string(f.code) +
                    ", \"message\": " + json_string(f.message) + ", \"text\": " + json_string(f.text) + "}";
            if (json.size() > 65536) {  // written as it grows, never held whole
                fputs(json.c_str(), out);
                json.clear();
            }
        }
        json += findings.empty() ? "]}\n" : "\n]}\n";
        fputs(json.c_str(), out);
    } else {
        bool csv = format == "csv";
        table_rows row = [&](size_t r, std::vector<std::string>& cells) {
            if (csv && r == 0) {
                cells = {"line", "severity", "code", "message", "text"};
                return;
            }
            const finding& f = findings[r - csv];
            cells = {std::to_string(f.line), f.error ? "error" : "warning", f.code, f.message};
            if (csv) cells.push_back(f.text);
        };
        if (csv) {
            print_csv(out, findings.size() + 1, row);
        } else {
            print_columns(out, findings.size(), row);
            fprintf(out, "%s: %d errors, %zu warnings\n", set.path.c_str(), errors, findings.size() - errors);
        }
    }
    return errors ? status_findings : status_clean;
}

// The clashes are printed as they are found, block by block, never held: the text's
// columns are measured by a first search and printed by a second.
int clashes(const server_set& set, const std::string& format, FILE* out) {
    const auto& s = set.servers;
    std::map<long, std::string> channel_texts;
    for (const server& one : s) channel_texts.emplace(one.channel_hz, channel_text(one.channel_hz));
    auto channel_of = [&](size_t server) -> const std::string& { return channel_texts.find(s[server].channel_hz)->second; };
    std::vector<std::string> text(pair_search_slots);  // what each block prints
    std::vector<size_t> found(pair_search_slots, 0);   // and how many clashes that is
    size_t count = 0;
    auto print_block = [&](size_t slot) {
        // Each clash of JSON is written after a comma, but for the first of all.
        size_t skip = format == "json" && count == 0 && !text[slot].empty() ? 1 : 0;
        fwrite(text[slot].data() + skip, 1, text[slot].size() - skip, out);
        count += found[slot];
        text[slot].clear();
        found[slot] = 0;
    };
    std::vector<channel_count> channels;
    if (format == "json") {
        fputs("{\"clashes\": [", out);
        channels = for_each_clash_in_blocks(
            set,
            [&](size_t slot, const clash& c) {
                ++found[slot];
                text[slot] += ",\n  {\"a\": " + json_string(s[c.a].alias()) + ", \"b\": " + json_string(s[c.b].alias()) +
                              ", \"channel_a\": " + json_string(channel_of(c.a)) + ", \"channel_b\": " +
                              json_string(channel_of(c.b)) + ", \"relation\": \"" + relation_name(c.relation) +
                              "\", \"distance_miles\": " + miles_text(c.distance_miles) +
                              ", \"reach_miles\": " + miles_text(c.reach_miles) + "}";
            },
            print_block);
        std::string json = count == 0 ? "],\n\"channels\": [" : "\n],\n\"channels\": [";
        for (size_t i = 0; i < channels.size(); ++i) {
            const channel_count& c = channels[i];
            json += std::string(i ? ",\n  " : "\n  ") + "{\"channel\": " + json_string(channel_text(c.channel_hz)) +
                    ", \"servers\": " + std::to_string(c.servers) + ", \"clashing_pairs\": " + std::to_string(c.clashing_pairs) + "}";
        }
        json += channels.empty() ? "]}\n" : "\n]}\n";
        fputs(json.c_str(), out);
        return count == 0 ? status_clean : status_findings;
    }
    std::vector<std::vector<std::string>> cells(pair_search_slots);
    auto cells_of = [&](size_t slot, const clash& c) -> const std::vector<std::string>& {
        std::vector<std::string>& row = cells[slot];
        row.resize(7);
        row[0] = s[c.a].alias();
        row[1] = s[c.b].alias();
        row[2] = channel_of(c.a);
        row[3] = channel_of(c.b);
        row[4] = relation_name(c.relation);
        row[5] = miles_text(c.distance_miles);
        row[6] = miles_text(c.reach_miles);
        return row;
    };
    if (format == "csv") {
        print_csv_row(out, {"a", "b", "channel_a", "channel_b", "relation", "distance_miles", "reach_miles"});
        channels = for_each_clash_in_blocks(
            set,
            [&](size_t slot, const clash& c) {
                ++found[slot];
                append_csv_row(text[slot], cells_of(slot, c));
            },
            print_block);
        return count == 0 ? status_clean : status_findings;
    }
    const std::vector<std::string> head = {"A", "B", "CHANNEL A", "CHANNEL B", "RELATION", "MILES", "REACH"};
    std::vector<size_t> widths;
    measure_row(widths, head);
    // The first search measures from the texts' lengths alone, held by server.
    std::vector<uint8_t> alias_length(s.size()), channel_length(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        alias_length[i] = static_cast<uint8_t>(std::min<size_t>(255, s[i].alias().size()));
        channel_length[i] = static_cast<uint8_t>(channel_of(i).size());
    }
    std::vector<std::vector<size_t>> block_widths(pair_search_slots, widths);
    channels = for_each_clash_in_blocks(
        set,
        [&](size_t slot, const clash& c) {
            ++found[slot];
            size_t lengths[7] = {alias_length[c.a], alias_length[c.b], channel_length[c.a], channel_length[c.b],
                                 strlen(relation_name(c.relation)), miles_text(c.distance_miles).size(),
                                 miles_text(c.reach_miles).size()};
            for (int k = 0; k < 7; ++k) block_widths[slot][k] = std::max(block_widths[slot][k], lengths[k]);
        },
        [&](size_t slot) {
            count += found[slot];
            found[slot] = 0;
            for (int k = 0; k < 7; ++k) widths[k] = std::max(widths[k], block_widths[slot][k]);
        });
    if (count > 0) {
        print_row(out, widths, head);
        size_t printed = count;
        for_each_clash_in_blocks(
            set, [&](size_t slot, const clash& c) { append_row(text[slot], widths, cells_of(slot, c)); },
            print_block);
        count = printed;
    }
    int busy = 0;
    for (const channel_count& c : channels) busy += c.clashing_pairs > 0;
    fprintf(out, "%s: %zu clashing pairs on %d channels\n", set.path.c_str(), count, busy);
    return count == 0 ? status_clean : status_findings;
}

int links(const server_set& set, const std::string& format, FILE* out) {
    link_report report = find_links(set);
    const auto& s = set.servers;
    bool found = !report.one_sided.empty();
    for (const named_link& l : report.links) found = found || l.status == link_out_of_reach;
    if (format == "json") {
        std::string json = "{\"links\": [";
        for (size_t i = 0; i < report.links.size(); ++i) {
            const named_link& l = report.links[i];
            json += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(l.name) + ", \"a\": " +
                    json_string(s[l.a].alias()) + ", \"b\": " + json_string(s[l.b].alias()) +
                    ", \"distance_miles\": " + (l.status == link_no_position ? "null" : miles_text(l.distance_miles)) +
                    ", \"reach_miles\": " + miles_text(l.reach_miles) + ", \"status\": \"" + status_name(l.status) + "\"}";
            if (json.size() > 65536) {  // written as it grows, never held whole
                fputs(json.c_str(), out);
                json.clear();
            }
        }
        json += report.links.empty() ? "],\n\"one_sided\": [" : "\n],\n\"one_sided\": [";
        for (size_t i = 0; i < report.one_sided.size(); ++i) {
            const one_sided_entry& e = report.one_sided[i];
            json += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(e.name) + ", \"alias\": " +
                    json_string(s[e.server].alias()) + ", \"line\": " + std::to_string(s[e.server].line) + "}";
            if (json.size() > 65536) {  // written as it grows, never held whole
                fputs(json.c_str(), out);
                json.clear();
            }
        }
        json += report.one_sided.empty() ? "]}\n" : "\n]}\n";
        fputs(json.c_str(), out);
    } else if (format == "csv") {
        size_t n = report.links.size();
        print_csv(out, 1 + n + report.one_sided.size(), [&](size_t r, std::vector<std::string>& cells) {
            if (r == 0) {
                cells = {"name", "a", "b", "distance_miles", "reach_miles", "status", "line"};
            } else if (r <= n) {
                const named_link& l = report.links[r - 1];
                cells = {l.name, s[l.a].alias(), s[l.b].alias(), l.status == link_no_position ? "" : miles_text(l.distance_miles),
                         miles_text(l.reach_miles), status_name(l.status), ""};
            } else {
                const one_sided_entry& e = report.one_sided[r - 1 - n];
                cells = {e.name, s[e.server].alias(), "", "", "", "one_sided", std::to_string(s[e.server].line)};
            }
        });
    } else {
        int out_of_reach = 0;
        for (const named_link& l : report.links) out_of_reach += l.status == link_out_of_reach;
        if (!report.links.empty())
            print_columns(out, report.links.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
                if (r == 0) {
                    cells = {"LINK", "A", "B", "MILES", "REACH", "STATUS"};
                    return;
                }
                const named_link& l = report.links[r - 1];
                cells = {l.name, s[l.a].alias(), s[l.b].alias(), l.status == link_no_position ? "-" : miles_text(l.distance_miles),
                         miles_text(l.reach_miles), status_name(l.status)};
            });
        print_one_sided(set, report, out);
        fprintf(out, "%s: %zu links, %d out of reach, %zu one-sided link names\n", set.path.c_str(), report.links.size(),
                out_of_reach, report.one_sided.size());
    }
    return found ? status_findings : status_clean;
}

int channel(const server_set& set, lat_lon at, int height_ft, const std::string& format, FILE* out,
            const std::function<bool(size_t)>& reaches) {
    std::vector<channel_rank> ranking = rank_channels(set, at, height_ft, reaches);
    std::string grid = grid_of(at);
    double lon = within_half_turn(at.lon);  // shown within (-180, 180]
    auto aliases = [&](const channel_rank& r, const char* separator, bool quoted) {
        std::string text;
        for (size_t i = 0; i < r.servers.size(); ++i) {
            if (i) text += separator;
            text += quoted ? json_string(set.servers[r.servers[i]].alias()) : set.servers[r.servers[i]].alias();
        }
        return text;
    };
    if (format == "json") {
        char head[160];
        snprintf(head, sizeof head, "{\"location\": {\"lat\": %.4f, \"lon\": %.4f, \"grid\": ", at.lat, lon);
        std::string json = head + json_string(grid) + "}, \"height_ft\": " + std::to_string(height_ft) + ", \"ranking\": [";
        for (size_t i = 0; i < ranking.size(); ++i) {
            const channel_rank& r = ranking[i];
            json += std::string(i ? ",\n  " : "\n  ") + "{\"channel\": " + json_string(channel_text(r.channel_hz)) +
                    ", \"same_in_reach\": " + std::to_string(r.same_in_reach) + ", \"neighbour_in_reach\": " +
                    std::to_string(r.neighbour_in_reach) + ", \"score\": " + std::to_string(r.score) + ", \"servers\": [" +
                    aliases(r, ", ", true) + "]}";
        }
        json += "\n]}\n";
        fputs(json.c_str(), out);
        return status_clean;
    }
    bool csv = format == "csv";
    table_rows row = [&](size_t i, std::vector<std::string>& cells) {
        if (i == 0) {
            cells = csv ? std::vector<std::string>{"rank", "channel", "same_in_reach", "neighbour_in_reach", "score", "servers"}
                        : std::vector<std::string>{"RANK", "CHANNEL", "SAME", "NEIGHBOUR", "SCORE", "IN REACH"};
            return;
        }
        const channel_rank& r = ranking[i - 1];
        cells = {std::to_string(i), channel_text(r.channel_hz), std::to_string(r.same_in_reach),
                 std::to_string(r.neighbour_in_reach), std::to_string(r.score), aliases(r, csv ? " " : ", ", false)};
    };
    if (csv) {
        print_csv(out, ranking.size() + 1, row);
    } else {
        if (reaches)
            fprintf(out, "A new server at %.4f,%.4f (%s), antenna %d ft, heard over the terrain (margin of 0 dB or more):\n",
                    at.lat, lon, grid.c_str(), height_ft);
        else
            fprintf(out, "A new server at %.4f,%.4f (%s), antenna %d ft, radio horizon %s miles:\n", at.lat, lon,
                    grid.c_str(), height_ft, miles_text(radio_horizon(height_ft)).c_str());
        print_columns(out, ranking.size() + 1, row);
    }
    return status_clean;
}

}  // namespace

int run_check(const std::vector<std::string>& words, FILE* out, FILE* err) {
    check_options options;
    std::string error;
    if (!parse_check_options(words, options, error)) return report_usage_mistake("packetplan-check", error, err);
    if (options.help) {
        fputs(check_usage, out);
        return status_clean;
    }
    if (options.version) {
        print_version("packetplan-check", out);
        return status_clean;
    }

    state = program_state();
    bool have_config = false;
    std::vector<std::string> config_dems;
    if (!read_configuration(options, have_config, config_dems, error)) return bad(err, error);
    // --channels overrides the plan that the configuration names.
    channel_plan plan = program_plan();
    bool configured_plan = options.channels.empty() && have_config && state.channel_plan_path[0];
    if (configured_plan && state.channel_plan_path_cut)
        return bad(err, "the channels= file name in " + (options.config.empty() ? std::string("plan.ini") : options.config) +
                            " is longer than " + std::to_string(sizeof state.channel_plan_path - 1) + " characters");
    std::string plan_path = configured_plan ? state.channel_plan_path : options.channels;
    long spacing_hz = options.spacing_given ? std::lround(options.spacing_khz * 1000) : 0;
    if (!plan_path.empty() && !read_channel_plan(plan_path, spacing_hz, plan, error))
        return bad(err, configured_plan ? error + " (named in " + (options.config.empty() ? "plan.ini" : options.config) + ")" : error);
    if (plan_path.empty()) {
        plan.spacing_hz = std::lround(options.spacing_khz * 1000);
        if (plan.spacing_hz % plan.step_hz != 0)
            return bad(err, "--spacing " + miles_text(options.spacing_khz) +
                                " needs --channels FILE: the program's channels stand on a 10 kHz step");
    }
    use_plan(plan);

    lat_lon at{};
    if (options.command == "channel" && !parse_location(options.location, have_config, at, error)) return bad(err, error);

    server_set set;
    std::string list = options.list.empty() ? state.server_path : options.list;
    if (!read_server_set(list, set, error)) return bad(err, error);

    std::string format = options.format.empty() ? (options.command == "export" ? "geojson" : "text") : options.format;
    if (options.command == "export" && format == "html")
        return export_network_page(set, have_config ? state.map_path : "", options.output, out, err);
    if (options.command == "export") return export_servers(set, format, options.output, out, err);

    // The terrain: the DEMs of --dem, else those of plan.ini's dem= lines.
    terrain_options terrain = options.terrain;
    if (terrain.dems.empty()) terrain.dems = config_dems;
    if ((options.command == "profile" || options.command == "coverage") && terrain.dems.empty())
        return bad(err, options.command + " needs a DEM: --dem PATH, or a line dem=PATH in plan.ini");
    dem_set dem;
    if (!terrain.dems.empty() && !open_dem(terrain.dems, dem, error)) return bad(err, error);
    terrain_run run{&set, terrain.dems.empty() ? nullptr : &dem, &terrain, have_config, format, out, err};
    if (options.command == "profile") return profile_answer(run, options.png);
    if (options.command == "relay") return relay_answer(run, options.height_ft, options.png);
    if (options.command == "coverage")
        return coverage_answer(run, options.coverage, options.height_given ? options.height_ft : -1, options.png);
    if (options.command == "channel" && run.dem) {
        std::vector<char> heard;
        if (!terrain_reach(run, at, options.height_ft, heard, error)) return bad(err, error);
        return channel(set, at, options.height_ft, format, out, [&](size_t i) { return heard[i] != 0; });
    }
    if (options.command == "channel") return channel(set, at, options.height_ft, format, out, nullptr);
    if (run.dem && options.command == "lint") return lint(set, format, out, elevation_findings(run));
    if (run.dem && options.command == "clashes") return terrain_clashes(run, options.png);
    if (run.dem && options.command == "links") return terrain_links(run, options.png);
    if (!options.png.empty()) {
        picture_view view;
        view.zoom = options.zoom;
        view.map = options.map;
        if (!options.centre.empty()) {
            if (!parse_location(options.centre, have_config, view.centre, error)) return bad(err, "--centre: " + error);
            view.have_centre = true;
        }
        if (!draw_findings(set, options.command == "clashes", options.png, view, have_config, error)) return bad(err, error);
    }
    if (options.command == "lint") return lint(set, format, out, {});
    if (options.command == "clashes") return clashes(set, format, out);
    return links(set, format, out);
}
