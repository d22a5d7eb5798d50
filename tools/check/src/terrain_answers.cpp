// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain_answers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "answers.h"
#include "channel_plan.h"
#include "check.h"
#include "output.h"
#include "pairs.h"
#include "radio/for_each_path.h"
#include "terrain_output.h"
#include "terrain_picture.h"
#include "core/number_text.h"
#include "picture.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"

namespace {

const double default_frequency_mhz = 145.05;

path_end end_of(const server& s) { return {s.at, static_cast<double>(std::max(0, s.height_ft))}; }

bool judged(const terrain_link& link) { return link.figures.verdict != verdict_no_terrain; }

// A link found over the terrain is ok when clear or marginal with 10 dB to spare.
const char* terrain_status(const terrain_link& link) {
    switch (link.figures.verdict) {
        case verdict_no_terrain:
            return "no_terrain";
        case verdict_obstructed:
            return "obstructed";
        default:
            return link.figures.margin_db >= 10 ? "ok" : "weak";
    }
}

bool is_finding(const terrain_link& link) {
    return link.figures.verdict == verdict_obstructed || (judged(link) && link.figures.margin_db < 0);
}

const char* relation_text(channel_relation relation) { return relation == relation_same ? "same" : "neighbour"; }

// The ground at every placed server's site; NaN where no raster covers it.
std::vector<double> site_grounds(const dem_set& dem, const server_set& set) {
    std::vector<double> ground(set.servers.size(), NAN);
    for_each_path(dem, set.servers.size(), [&](size_t i, dem_cursor& cursor) {
        const server& s = set.servers[i];
        double h;
        if (!s.placed) return;
        dem_answer answer = dem_height(cursor, s.at, h);
        if (answer != dem_uncovered && answer != dem_void) ground[i] = h;
    });
    return ground;
}

// The map with a line between the two ends of each pair found.
bool draw_pairs(const terrain_run& run, const std::vector<std::pair<size_t, size_t>>& pairs, const std::string& png,
                std::string& error) {
    std::vector<lat_lon> ends;
    for (auto [a, b] : pairs) ends.push_back(run.set->servers[a].at), ends.push_back(run.set->servers[b].at);
    if (!draw_map_picture(*run.set, ends, picture_view{}, run.have_config, error)) return false;
    int previous = set_color(12);
    for (auto [a, b] : pairs) {
        view_point from = position_on_screen(run.set->servers[a].at), to = position_on_screen(run.set->servers[b].at);
        move_to(from.x, from.y);
        line_to(to.x, to.y);
    }
    set_color(previous);
    if (int failed = write_screen_png(png)) {
        error = "cannot write the picture " + png + ": " + file_error_text(failed);
        return false;
    }
    return true;
}

int picture_failed(const terrain_run& run, const std::string& error) {
    fprintf(run.err, "packetplan-check: %s\n", error.c_str());
    return status_bad;
}

}  // namespace

std::vector<std::string> config_dem_paths(const std::vector<config_setting>& settings, const std::string& config_path) {
    std::vector<std::string> paths;
    std::string directory = std::filesystem::path(config_path).parent_path().string();
    for (const config_setting& setting : settings) {
        if (setting.key != "dem" || setting.value.empty()) continue;
        std::string value = setting.value;
        if (value[0] != '/' && !directory.empty() && value.rfind("/vsi", 0) != 0) value = directory + "/" + value;
        paths.push_back(value);
    }
    return paths;
}

std::vector<finding> elevation_findings(const terrain_run& run) {
    std::vector<finding> findings;
    const server_set& set = *run.set;
    std::vector<double> ground = site_grounds(*run.dem, set);
    for (size_t i = 0; i < set.servers.size(); ++i) {
        const server& s = set.servers[i];
        const std::string location(s.field(3));
        size_t brace = location.find('{');
        if (brace == std::string::npos || std::isnan(ground[i])) continue;
        size_t slash = location.find('/', brace);
        if (slash == std::string::npos) continue;
        const char* end = nullptr;
        std::string number = location.substr(brace + 1, slash - brace - 1);
        double listed = leading_decimal(number.c_str(), &end);
        if (end == number.c_str() || listed == 0) continue;
        double dem_ft = ground[i] / metres_per_foot;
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

double path_frequency_mhz(const terrain_options& options, long channel_a_hz, long channel_b_hz) {
    if (options.settings.frequency_mhz > 0) return options.settings.frequency_mhz;
    long hz = channel_a_hz > 0 ? channel_a_hz : channel_b_hz;
    return hz > 0 ? hz / 1e6 : default_frequency_mhz;
}

bool find_site(const terrain_run& run, const std::string& word, terrain_site& site, std::string& error) {
    const auto& servers = run.set->servers;
    auto same_letters = [](const std::string& x, const std::string& y) {
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
                   return tolower(static_cast<unsigned char>(p)) == tolower(static_cast<unsigned char>(q));
               });
    };
    const server* found = nullptr;
    for (const server& s : servers)
        if (!found && s.alias() == word) found = &s;
    for (const server& s : servers)
        if (!found && same_letters(s.alias(), word)) found = &s;
    if (found) {
        if (!found->placed) {
            error = "the server " + word + " has no position in " + run.set->path;
            return false;
        }
        site = {found->alias(), found->at, std::max(0, found->height_ft), found->channel_hz};
        return true;
    }
    lat_lon at;
    std::string location_error;
    if (!parse_location(word, run.have_config, at, location_error)) {
        error = "\"" + word + "\" is neither an alias of " + run.set->path + " nor a LOCATION (" + location_error + ")";
        return false;
    }
    site = {word, at, 50, 0};
    return true;
}

int terrain_links(const terrain_run& run, const std::string& png) {
    const server_set& set = *run.set;
    const auto& s = set.servers;
    link_report report = find_links(set);
    std::vector<terrain_link> terrain(report.links.size());
    for_each_path(*run.dem, report.links.size(), [&](size_t i, dem_cursor& cursor) {
        const named_link& l = report.links[i];
        if (l.status == link_no_position) return;
        terrain[i] = judge_link(cursor, end_of(s[l.a]), end_of(s[l.b]),
                                path_frequency_mhz(*run.options, s[l.a].channel_hz, s[l.b].channel_hz),
                                run.options->settings, true);
    });
    auto status = [&](size_t i) {
        return report.links[i].status == link_no_position ? "no_position" : terrain_status(terrain[i]);
    };
    if (!png.empty()) {
        std::vector<std::pair<size_t, size_t>> drawn;
        for (size_t i = 0; i < report.links.size(); ++i)
            if (report.links[i].status != link_no_position && is_finding(terrain[i]))
                drawn.push_back({report.links[i].a, report.links[i].b});
        std::string error;
        if (!draw_pairs(run, drawn, png, error)) return picture_failed(run, error);
    }
    bool found = !report.one_sided.empty();
    int counts[4] = {0, 0, 0, 0};  // by verdict
    for (size_t i = 0; i < report.links.size(); ++i) {
        if (report.links[i].status == link_no_position) continue;
        found = found || is_finding(terrain[i]);
        ++counts[terrain[i].figures.verdict];
    }
    FILE* out = run.out;
    if (run.format == "json") {
        fputs("{\"links\": [", out);
        for (size_t i = 0; i < report.links.size(); ++i) {
            const named_link& l = report.links[i];
            bool placed = l.status != link_no_position;
            std::string json = std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(l.name) +
                               ", \"a\": " + json_string(s[l.a].alias()) + ", \"b\": " + json_string(s[l.b].alias()) +
                               ", \"distance_miles\": " + (placed ? miles_text(terrain[i].distance_miles) : "null") +
                               ", \"reach_miles\": " + miles_text(l.reach_miles) + ", \"status\": \"" + status(i) +
                               "\", \"terrain\": " + (placed ? terrain_json(terrain[i], true) : "null") + "}";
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
    } else if (run.format == "csv") {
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
                         placed ? miles_text(terrain[r - 1].distance_miles) : "",
                         miles_text(l.reach_miles),
                         status(r - 1)};
                if (placed)
                    terrain_cells(terrain[r - 1], true, cells);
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
    } else {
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
                cells = {l.name, s[l.a].alias(), s[l.b].alias(),
                         placed ? miles_text(terrain[r - 1].distance_miles) : "-"};
                if (placed)
                    terrain_text_cells(terrain[r - 1], true, cells);
                else
                    cells.insert(cells.end(), terrain_text_names().size(), "-");
                cells.push_back(status(r - 1));
            });
        for (size_t i = 0; i < report.links.size(); ++i)
            if (report.links[i].status != link_no_position && !judged(terrain[i]))
                fprintf(out, "%s %s-%s: no_terrain: %s\n", report.links[i].name.c_str(),
                        s[report.links[i].a].alias().c_str(), s[report.links[i].b].alias().c_str(),
                        no_terrain_reason(terrain[i]).c_str());
        print_one_sided(set, report, out);
        fprintf(out,
                "%s: %zu links over the terrain: %d clear, %d marginal, %d obstructed, %d without terrain; %zu "
                "one-sided link names\n",
                set.path.c_str(), report.links.size(), counts[verdict_clear], counts[verdict_marginal],
                counts[verdict_obstructed], counts[verdict_no_terrain], report.one_sided.size());
    }
    return found ? status_findings : status_clean;
}

int terrain_clashes(const terrain_run& run, const std::string& png) {
    const server_set& set = *run.set;
    const auto& s = set.servers;
    const dem_set& dem = *run.dem;
    const terrain_settings& settings = run.options->settings;
    std::vector<double> ground = site_grounds(dem, set);

    // The pairs on one channel or neighbours: servers by channel, each channel's
    // servers compared with those of its own and the higher channels near it.
    std::map<long, std::vector<size_t>> by_channel;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].placed) by_channel[s[i].channel_hz].push_back(i);
    struct pair_entry {
        size_t a, b;
        channel_relation relation;
        bool judge;  // over the DEM; otherwise by the horizons, the DEM not covering a site
    };
    std::vector<pair_entry> pairs;
    for (auto group = by_channel.begin(); group != by_channel.end(); ++group)
        for (auto other = group; other != by_channel.end(); ++other) {
            channel_relation relation = relation_of(group->first, other->first);
            if (relation == relation_none) {
                if (other != group) break;  // channels stand in order: none nearer follows
                continue;
            }
            for (size_t i : group->second)
                for (size_t j : other->second) {
                    if (other == group && j <= i) continue;
                    size_t a = std::min(i, j), b = std::max(i, j);
                    bool covered = !std::isnan(ground[a]) && !std::isnan(ground[b]);
                    if (covered) {
                        double bound = least_path_loss_db(
                            dem, end_of(s[a]), ground[a], end_of(s[b]), ground[b],
                            path_frequency_mhz(*run.options, s[a].channel_hz, s[b].channel_hz), settings.k);
                        if (margin_db(settings.budget, bound) < 0) continue;
                    } else if (great_circle_miles(s[a].at, s[b].at) > s[a].radius_miles + s[b].radius_miles) {
                        continue;
                    }
                    pairs.push_back({a, b, relation, covered});
                }
        }
    std::vector<terrain_link> terrain(pairs.size());
    for_each_path(dem, pairs.size(), [&](size_t k, dem_cursor& cursor) {
        const pair_entry& p = pairs[k];
        if (!p.judge) {
            terrain[k].figures.verdict = verdict_no_terrain;
            terrain[k].uncovered = true;
            terrain[k].distance_miles = great_circle_miles(s[p.a].at, s[p.b].at);
            terrain[k].uncovered_at = std::isnan(ground[p.a]) ? s[p.a].at : s[p.b].at;
            terrain[k].uncovered_miles = std::isnan(ground[p.a]) ? 0 : terrain[k].distance_miles;
            return;
        }
        terrain[k] =
            judge_link(cursor, end_of(s[p.a]), end_of(s[p.b]),
                       path_frequency_mhz(*run.options, s[p.a].channel_hz, s[p.b].channel_hz), settings, false);
    });
    // A pair clashes when the one hears the other over the DEM (margin >= 0); where the
    // DEM does not give the path, when their horizons reach each other.
    std::vector<size_t> clashes;
    for (size_t k = 0; k < pairs.size(); ++k) {
        const terrain_link& t = terrain[k];
        bool hears = judged(t) ? t.figures.margin_db >= 0
                               : t.distance_miles <= s[pairs[k].a].radius_miles + s[pairs[k].b].radius_miles;
        if (hears) clashes.push_back(k);
    }
    std::sort(clashes.begin(), clashes.end(), [&](size_t x, size_t y) {
        return pairs[x].a != pairs[y].a ? pairs[x].a < pairs[y].a : pairs[x].b < pairs[y].b;
    });
    if (!png.empty()) {
        std::vector<std::pair<size_t, size_t>> drawn;
        for (size_t k : clashes) drawn.push_back({pairs[k].a, pairs[k].b});
        std::string error;
        if (!draw_pairs(run, drawn, png, error)) return picture_failed(run, error);
    }
    std::map<long, channel_count> counts;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].placed) {
            counts[s[i].channel_hz].channel_hz = s[i].channel_hz;
            ++counts[s[i].channel_hz].servers;
        }
    for (size_t k : clashes) {
        ++counts[s[pairs[k].a].channel_hz].clashing_pairs;
        if (s[pairs[k].b].channel_hz != s[pairs[k].a].channel_hz) ++counts[s[pairs[k].b].channel_hz].clashing_pairs;
    }
    FILE* out = run.out;
    auto reach = [&](size_t k) { return s[pairs[k].a].radius_miles + s[pairs[k].b].radius_miles; };
    if (run.format == "json") {
        fputs("{\"clashes\": [", out);
        for (size_t n = 0; n < clashes.size(); ++n) {
            size_t k = clashes[n];
            const server &a = s[pairs[k].a], &b = s[pairs[k].b];
            std::string json =
                std::string(n ? ",\n  " : "\n  ") + "{\"a\": " + json_string(a.alias()) +
                ", \"b\": " + json_string(b.alias()) + ", \"channel_a\": " + json_string(channel_text(a.channel_hz)) +
                ", \"channel_b\": " + json_string(channel_text(b.channel_hz)) + ", \"relation\": \"" +
                relation_text(pairs[k].relation) + "\", \"distance_miles\": " + miles_text(terrain[k].distance_miles) +
                ", \"reach_miles\": " + miles_text(reach(k)) + ", \"terrain\": " + terrain_json(terrain[k], false) +
                "}";
            fputs(json.c_str(), out);
        }
        fputs(clashes.empty() ? "],\n\"channels\": [" : "\n],\n\"channels\": [", out);
        size_t n = 0;
        for (const auto& [hz, c] : counts) {
            std::string json = std::string(n++ ? ",\n  " : "\n  ") + "{\"channel\": " + json_string(channel_text(hz)) +
                               ", \"servers\": " + std::to_string(c.servers) +
                               ", \"clashing_pairs\": " + std::to_string(c.clashing_pairs) + "}";
            fputs(json.c_str(), out);
        }
        fputs(counts.empty() ? "]}\n" : "\n]}\n", out);
    } else {
        bool csv = run.format == "csv";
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
            size_t k = clashes[r - 1];
            const server &a = s[pairs[k].a], &b = s[pairs[k].b];
            const terrain_link& t = terrain[k];
            cells = {a.alias(),
                     b.alias(),
                     channel_text(a.channel_hz),
                     channel_text(b.channel_hz),
                     relation_text(pairs[k].relation),
                     miles_text(t.distance_miles)};
            if (csv) {
                cells.push_back(miles_text(reach(k)));
                terrain_cells(t, false, cells);
            } else {
                cells.push_back(verdict_name(t.figures.verdict));
                cells.push_back(judged(t) ? fixed(t.figures.path_loss_db, 1) : "-");
                cells.push_back(judged(t) ? fixed(t.figures.margin_db, 1) : "-");
            }
        };
        if (csv) {
            print_csv(out, clashes.size() + 1, row);
        } else {
            if (!clashes.empty()) print_columns(out, clashes.size() + 1, row);
            int busy = 0;
            for (const auto& [hz, c] : counts) busy += c.clashing_pairs > 0;
            fprintf(out, "%s: %zu clashing pairs on %d channels over the terrain\n", set.path.c_str(), clashes.size(),
                    busy);
        }
    }
    return clashes.empty() ? status_clean : status_findings;
}

bool terrain_reach(const terrain_run& run, lat_lon at, int height_ft, std::vector<char>& heard, std::string& error) {
    const server_set& set = *run.set;
    const auto& s = set.servers;
    const dem_set& dem = *run.dem;
    dem_cursor cursor(dem);
    double ground = 0;
    dem_answer answer = dem_height(cursor, at, ground);
    if (answer == dem_uncovered || answer == dem_void) {
        char text[120];
        snprintf(text, sizeof text, "the new server's site %.4f,%.4f lies outside every DEM", at.lat, at.lon);
        error = text;
        return false;
    }
    std::vector<double> grounds = site_grounds(dem, set);
    path_end here{at, static_cast<double>(height_ft)};
    heard.assign(s.size(), 0);
    for_each_path(dem, s.size(), [&](size_t i, dem_cursor& c) {
        if (!s[i].placed) return;
        double mhz = path_frequency_mhz(*run.options, s[i].channel_hz, 0);
        if (std::isnan(grounds[i])) {
            heard[i] = great_circle_miles(at, s[i].at) <= radio_horizon(height_ft) + s[i].radius_miles;
            return;
        }
        if (margin_db(run.options->settings.budget, least_path_loss_db(dem, here, ground, end_of(s[i]), grounds[i], mhz,
                                                                       run.options->settings.k)) < 0)
            return;
        terrain_link link = judge_link(c, here, end_of(s[i]), mhz, run.options->settings, false);
        heard[i] = judged(link) ? link.figures.margin_db >= 0
                                : great_circle_miles(at, s[i].at) <= radio_horizon(height_ft) + s[i].radius_miles;
    });
    return true;
}

int profile_answer(const terrain_run& run, const std::string& png) {
    const terrain_options& options = *run.options;
    terrain_site a, b;
    std::string error;
    if (!find_site(run, options.a, a, error) || !find_site(run, options.b, b, error)) {
        fprintf(run.err, "packetplan-check: %s\n", error.c_str());
        return status_bad;
    }
    if (options.height_a_ft >= 0) a.height_ft = options.height_a_ft;
    if (options.height_b_ft >= 0) b.height_ft = options.height_b_ft;
    dem_cursor cursor(*run.dem);
    for (const terrain_site* site : {&a, &b}) {
        double h;
        dem_answer answer = dem_height(cursor, site->at, h);
        if (answer == dem_uncovered || answer == dem_void) {
            fprintf(run.err, "packetplan-check: the site %s (%.4f,%.4f) lies outside every DEM\n", site->name.c_str(),
                    site->at.lat, site->at.lon);
            return status_bad;
        }
    }
    double mhz = path_frequency_mhz(options, a.channel_hz, b.channel_hz);
    path_profile profile;
    std::vector<lat_lon> points;
    terrain_link link =
        judge_link(cursor, {a.at, static_cast<double>(a.height_ft)}, {b.at, static_cast<double>(b.height_ft)}, mhz,
                   options.settings, true, &profile, &points);
    if (!judged(link)) {
        fprintf(run.err, "packetplan-check: the path %s to %s has no terrain: %s\n", a.name.c_str(), b.name.c_str(),
                no_terrain_reason(link).c_str());
        return status_bad;
    }
    if (!png.empty() && !draw_profile(a.name, b.name, profile, link, png, error)) {
        fprintf(run.err, "packetplan-check: %s\n", error.c_str());
        return status_bad;
    }
    FILE* out = run.out;
    double d = profile.distance_m.back();
    auto point_cells = [&](size_t i, std::vector<std::string>& cells) {
        double d1 = profile.distance_m[i];
        cells.push_back(fixed(d1 / metres_per_mile, 3));
        cells.push_back(fixed(profile.ground_m[i] / metres_per_foot, 1));
        cells.push_back(fixed(line_of_sight_m(profile, i) / metres_per_foot, 1));
        cells.push_back(fixed(fresnel_radius_m(d1, d - d1, mhz) / metres_per_foot, 1));
        cells.push_back(fixed(earth_bulge_m(d1, d - d1, profile.k) / metres_per_foot, 1));
    };
    if (run.format == "json") {
        std::string json =
            "{\"a\": " + json_string(a.name) + ", \"b\": " + json_string(b.name) +
            ", \"distance_miles\": " + miles_text(link.distance_miles) +
            ", \"height_a_ft\": " + std::to_string(a.height_ft) + ", \"height_b_ft\": " + std::to_string(b.height_ft) +
            ", \"ground_a_ft\": " + fixed(link.ground_a_ft, 1) + ", \"ground_b_ft\": " + fixed(link.ground_b_ft, 1) +
            ", \"frequency_mhz\": " + fixed(mhz, 4) + ", \"k\": " + fixed(profile.k, 4) +
            ",\n\"terrain\": " + terrain_json(link, true) + ",\n\"points\": [";
        fputs(json.c_str(), out);
        std::vector<std::string> cells;
        for (size_t i = 0; i < profile.distance_m.size(); ++i) {
            cells.clear();
            point_cells(i, cells);
            fprintf(
                out, "%s\n  {\"miles\": %s, \"ground_ft\": %s, \"los_ft\": %s, \"fresnel_ft\": %s, \"bulge_ft\": %s}",
                i ? "," : "", cells[0].c_str(), cells[1].c_str(), cells[2].c_str(), cells[3].c_str(), cells[4].c_str());
        }
        fputs("\n]}\n", out);
    } else if (run.format == "csv") {
        // One table: a row for the link, then a row for each point.
        std::vector<std::string> names = terrain_csv_names();
        print_csv(out, profile.distance_m.size() + 2, [&](size_t r, std::vector<std::string>& cells) {
            if (r == 0) {
                cells = {"row", "a", "b", "distance_miles", "height_a_ft", "height_b_ft", "frequency_mhz"};
                cells.insert(cells.end(), names.begin(), names.end());
                cells.insert(cells.end(), {"miles", "ground_ft", "los_ft", "fresnel_ft", "bulge_ft"});
            } else if (r == 1) {
                cells = {"link",
                         a.name,
                         b.name,
                         miles_text(link.distance_miles),
                         std::to_string(a.height_ft),
                         std::to_string(b.height_ft),
                         fixed(mhz, 4)};
                terrain_cells(link, true, cells);
                cells.insert(cells.end(), 5, "");
            } else {
                cells = {"point"};
                cells.insert(cells.end(), 6 + names.size(), "");
                point_cells(r - 2, cells);
            }
        });
    } else {
        const link_figures& f = link.figures;
        fprintf(out, "%s to %s: %s miles at %s MHz, antennas %d ft and %d ft on ground of %s ft and %s ft\n",
                a.name.c_str(), b.name.c_str(), miles_text(link.distance_miles).c_str(), fixed(mhz, 4).c_str(),
                a.height_ft, b.height_ft, fixed(link.ground_a_ft, 0).c_str(), fixed(link.ground_b_ft, 0).c_str());
        fprintf(out, "%s: clearance ratio %s; worst point %.4f,%.4f, %s miles from %s, ground %s ft, clearance %s ft\n",
                verdict_name(f.verdict), std::isnan(f.clearance.ratio) ? "-" : fixed(f.clearance.ratio, 3).c_str(),
                link.worst_at.lat, link.worst_at.lon, miles_text(link.worst_miles).c_str(), a.name.c_str(),
                fixed(link.worst_ground_ft, 0).c_str(), fixed(link.worst_clearance_ft, 0).c_str());
        fprintf(out, "path loss %s dB (free space %s dB, diffraction %s dB), margin %s dB\n",
                fixed(f.path_loss_db, 1).c_str(), fixed(f.free_space_db, 1).c_str(), fixed(f.diffraction_db, 1).c_str(),
                fixed(f.margin_db, 1).c_str());
        fprintf(out, "clear with %s at %s (%s kept), or %s at %s (%s kept); %d samples, %d voids\n",
                clear_height_text(f.clear_height_b_ft, false).c_str(), b.name.c_str(), a.name.c_str(),
                clear_height_text(f.clear_height_a_ft, false).c_str(), a.name.c_str(), b.name.c_str(), link.samples,
                link.void_samples);
        print_columns(out, profile.distance_m.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
            if (r == 0) {
                cells = {"MILES", "GROUND", "LOS", "FRESNEL", "BULGE"};
                return;
            }
            point_cells(r - 1, cells);
        });
    }
    return is_finding(link) ? status_findings : status_clean;
}
