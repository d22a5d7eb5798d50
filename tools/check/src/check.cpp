#include "check.h"

#include <cmath>
#include <cstring>

#include "answers.h"
#include "channel_plan.h"
#include "core/state.h"
#include "core/text.h"
#include "export.h"
#include "files/config.h"
#include "geo/coordinate_text.h"
#include "map/map_draw.h"
#include "options.h"
#include "output.h"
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
  export [--format geojson|kml|csv] [--output FILE]   servers and links for GIS tools

Options:
  --list FILE       the server list (default: the one packetplan would load, named
                    after the map of plan.ini, else twometer.pln)
  --config FILE     the configuration (default: plan.ini, when there is one)
  --format F        text (default), csv or json; for export geojson (default), kml or csv
  --channels FILE   another channel plan than the program's 48 or the channels= file
                    of the configuration: one channel in MHz a line (144 to 148),
                    "reserved" after one never suggested, spacing=KHZ, # comments
  --spacing KHZ     the distance of neighbour channels (default: the plan's, or 10)
  --height FT       antenna height of the new server (default 50)
  --output FILE     where export writes (default: standard output)
  --png FILE        draws the findings over the map of plan.ini, fitted to them
  --centre LOCATION the picture's centre (with --png)
  --zoom N          screen pixels per map pixel: 0.25, 0.5, 1, 2, 4 or 8 (with --png)
  --map FILE        the map drawn (with --png; default the map of plan.ini)
  --help            this text
  --version         the program's name and version

LOCATION: a grid square (FN42ab), LAT,LON in decimal degrees, north and west
positive (42.36,71.06; N, S, E and W letters may follow: 48.85N,2.35E), or home.

Exit status: 0 nothing found, 1 findings (lint errors, clashes, out-of-reach or
one-sided links), 2 bad usage or an input that cannot be read.
)";

namespace {

int bad(FILE* err, const std::string& message) {
    fprintf(err, "packetplan-check: %s\n", message.c_str());
    return status_bad;
}

// Reads the configuration when there is one, as the program takes its words, and
// derives the server list's name from its map.
bool read_configuration(const check_options& options, bool& have_config, std::string& error) {
    std::string path = options.config.empty() ? "plan.ini" : options.config;
    FILE* file = open_data_file(path.c_str(), "r");
    have_config = file != nullptr;
    if (!file) {
        if (options.config.empty()) return true;
        error = "cannot read the configuration " + path + ": " + strerror(errno);
        return false;
    }
    read_config_words(file);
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

const char* relation_name(channel_relation relation) { return relation == relation_same ? "same" : "neighbour"; }

const char* status_name(link_status status) {
    return status == link_ok ? "ok" : status == link_out_of_reach ? "out_of_reach" : "no_position";
}

int lint(const server_set& set, const std::string& format, FILE* out) {
    std::vector<finding> findings = lint_findings(set);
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

int channel(const server_set& set, lat_lon at, int height_ft, const std::string& format, FILE* out) {
    std::vector<channel_rank> ranking = rank_channels(set, at, height_ft);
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
    if (!read_configuration(options, have_config, error)) return bad(err, error);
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
    if (options.command == "export") return export_servers(set, format, options.output, out, err);
    if (options.command == "channel") return channel(set, at, options.height_ft, format, out);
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
    if (options.command == "lint") return lint(set, format, out);
    if (options.command == "clashes") return clashes(set, format, out);
    return links(set, format, out);
}
