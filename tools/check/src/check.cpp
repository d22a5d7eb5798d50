#include "check.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "answers.h"
#include "coverage_answer.h"
#include "terrain_answers.h"
#include "channel_plan.h"
#include "core/state.h"
#include "core/text.h"
#include "export.h"
#include "files/config.h"
#include "map/map_draw.h"
#include "options.h"
#include "output.h"
#include "picture.h"
#include "places.h"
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
  --format F        text (default), csv or json; for export geojson (default), kml or csv
  --channels FILE   another channel plan: one channel in MHz a line, # comments
  --spacing KHZ     the distance of neighbour channels (default 10)
  --height FT       antenna height of the new server (default 50)
  --output FILE     where export writes (default: standard output)
  --png FILE        draws the findings over the map of plan.ini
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
obstructed or one-sided links, links without margin), 2 bad usage, an input that
cannot be read or a site outside every DEM.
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
    FILE* file = open_data_file(path.c_str(), "r");
    have_config = file != nullptr;
    if (!file) {
        if (options.config.empty()) return true;
        error = "cannot read the configuration " + path + ": " + strerror(errno);
        return false;
    }
    read_config_words(file);
    rewind(file);
    dems = config_dem_paths(file, path);
    fclose(file);
    derive_list_paths();
    return true;
}

bool is_grid_text(const std::string& text) {
    if (text.size() != 6) return false;
    auto in = [](char c, char low, char high) {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        return c >= low && c <= high;
    };
    return in(text[0], 'A', 'R') && in(text[1], 'A', 'R') && in(text[2], '0', '9') && in(text[3], '0', '9') &&
           in(text[4], 'A', 'X') && in(text[5], 'A', 'X');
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
    if (is_grid_text(text)) {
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

int clashes(const server_set& set, const std::string& format, FILE* out) {
    clash_report report = find_clashes(set);
    const auto& s = set.servers;
    if (format == "json") {
        std::string json = "{\"clashes\": [";
        for (size_t i = 0; i < report.clashes.size(); ++i) {
            const clash& c = report.clashes[i];
            json += std::string(i ? ",\n  " : "\n  ") + "{\"a\": " + json_string(s[c.a].alias()) +
                    ", \"b\": " + json_string(s[c.b].alias()) + ", \"channel_a\": " +
                    json_string(channel_text(s[c.a].channel_hz)) + ", \"channel_b\": " +
                    json_string(channel_text(s[c.b].channel_hz)) + ", \"relation\": \"" + relation_name(c.relation) +
                    "\", \"distance_miles\": " + miles_text(c.distance_miles) + ", \"reach_miles\": " + miles_text(c.reach_miles) + "}";
        }
        json += report.clashes.empty() ? "],\n\"channels\": [" : "\n],\n\"channels\": [";
        for (size_t i = 0; i < report.channels.size(); ++i) {
            const channel_count& c = report.channels[i];
            json += std::string(i ? ",\n  " : "\n  ") + "{\"channel\": " + json_string(channel_text(c.channel_hz)) +
                    ", \"servers\": " + std::to_string(c.servers) + ", \"clashing_pairs\": " + std::to_string(c.clashing_pairs) + "}";
        }
        json += report.channels.empty() ? "]}\n" : "\n]}\n";
        fputs(json.c_str(), out);
    } else {
        bool csv = format == "csv";
        table_rows row = [&](size_t r, std::vector<std::string>& cells) {
            if (r == 0) {
                cells = csv ? std::vector<std::string>{"a", "b", "channel_a", "channel_b", "relation", "distance_miles", "reach_miles"}
                            : std::vector<std::string>{"A", "B", "CHANNEL A", "CHANNEL B", "RELATION", "MILES", "REACH"};
                return;
            }
            const clash& c = report.clashes[r - 1];
            cells = {s[c.a].alias(), s[c.b].alias(), channel_text(s[c.a].channel_hz), channel_text(s[c.b].channel_hz),
                     relation_name(c.relation), miles_text(c.distance_miles), miles_text(c.reach_miles)};
        };
        if (csv) {
            print_csv(out, report.clashes.size() + 1, row);
        } else {
            if (!report.clashes.empty()) print_columns(out, report.clashes.size() + 1, row);
            int busy = 0;
            for (const channel_count& c : report.channels) busy += c.clashing_pairs > 0;
            fprintf(out, "%s: %zu clashing pairs on %d channels\n", set.path.c_str(), report.clashes.size(), busy);
        }
    }
    return report.clashes.empty() ? status_clean : status_findings;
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
        }
        json += report.links.empty() ? "],\n\"one_sided\": [" : "\n],\n\"one_sided\": [";
        for (size_t i = 0; i < report.one_sided.size(); ++i) {
            const one_sided_entry& e = report.one_sided[i];
            json += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(e.name) + ", \"alias\": " +
                    json_string(s[e.server].alias()) + ", \"line\": " + std::to_string(s[e.server].line) + "}";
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
        if (!report.one_sided.empty()) {
            if (!report.links.empty()) fputs("\n", out);
            print_columns(out, report.one_sided.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
                if (r == 0) {
                    cells = {"ONE-SIDED", "ALIAS", "LINE"};
                    return;
                }
                const one_sided_entry& e = report.one_sided[r - 1];
                cells = {e.name, s[e.server].alias(), std::to_string(s[e.server].line)};
            });
        }
        fprintf(out, "%s: %zu links, %d out of reach, %zu one-sided link names\n", set.path.c_str(), report.links.size(),
                out_of_reach, report.one_sided.size());
    }
    return found ? status_findings : status_clean;
}

int channel(const server_set& set, lat_lon at, int height_ft, const std::string& format, FILE* out,
            const std::function<bool(size_t)>& reaches) {
    std::vector<channel_rank> ranking = rank_channels(set, at, height_ft, reaches);
    std::string grid = grid_of(at);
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
        snprintf(head, sizeof head, "{\"location\": {\"lat\": %.4f, \"lon\": %.4f, \"grid\": ", at.lat, at.lon);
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
                    at.lat, at.lon, grid.c_str(), height_ft);
        else
            fprintf(out, "A new server at %.4f,%.4f (%s), antenna %d ft, radio horizon %s miles:\n", at.lat, at.lon,
                    grid.c_str(), height_ft, miles_text(radio_horizon(height_ft)).c_str());
        print_columns(out, ranking.size() + 1, row);
    }
    return status_clean;
}

}  // namespace

int run_check(const std::vector<std::string>& words, FILE* out, FILE* err) {
    check_options options;
    std::string error;
    if (!parse_check_options(words, options, error)) return bad(err, error);
    if (options.help) {
        fputs(check_usage, out);
        return status_clean;
    }
    if (options.version) {
        fprintf(out, "packetplan-check %s\n", PACKETPLAN_VERSION);
        return status_clean;
    }

    state = program_state();
    bool have_config = false;
    std::vector<std::string> config_dems;
    if (!read_configuration(options, have_config, config_dems, error)) return bad(err, error);
    channel_plan plan = program_plan();
    if (!options.channels.empty() &&
        !read_channel_plan(options.channels, std::lround(options.spacing_khz * 1000), plan, error))
        return bad(err, error);
    if (options.channels.empty()) {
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
    if (!options.png.empty() && !draw_findings(set, options.command == "clashes", options.png, have_config, error))
        return bad(err, error);
    if (options.command == "lint") return lint(set, format, out, {});
    if (options.command == "clashes") return clashes(set, format, out);
    return links(set, format, out);
}
