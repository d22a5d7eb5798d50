// SPDX-License-Identifier: GPL-3.0-or-later
#include "coverage_answer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "channel_plan.h"
#include "check.h"
#include "core/state.h"
#include "coverage_files.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "output.h"
#include "pairs.h"
#include "radio/budget.h"
#include "radio/for_each_path.h"
#include "draw/cp437.h"
#include "platform/files.h"
#include "terrain_output.h"

namespace {

const double most_cells = 20e6;

int failed(const terrain_run& run, const std::string& message) {
    fprintf(run.err, "packetplan-check: %s\n", message.c_str());
    return status_bad;
}

void read_map_places(const char* path, std::vector<coverage_place>& places) {
    std::string text;
    if (!read_whole_file(path, text)) return;
    for_each_map_place(text, [&](const char* name, const double (&values)[3]) {
        lat_lon at{values[0], values[1]};
        for (const coverage_place& p : places)
            if (p.name == name && great_circle_miles(p.at, at) < 0.5) return;  // the same place on two maps
        coverage_place p;
        p.name = name;
        p.at = at;
        places.push_back(p);
    });
}

void add_areas(coverage_area& area, const coverage_cells& cells) {
    for_each_held(cells, [&](int, int row, size_t i) {
        terrain_verdict v = cell_verdict(cells.ratio[i], cells.loss[i]);
        if (v == verdict_no_terrain) return;
        ++area.cells_judged;
        area.sq_miles[v] += coverage_cell_sq_miles(area.grid, row);
    });
}

std::string lat_lon_json(lat_lon at) {
    char text[80];
    snprintf(text, sizeof text, "\"lat\": %.4f, \"lon\": %.4f", at.lat, at.lon);
    return text;
}

// A place's name, in code page 437 as the map holds it, in UTF-8 for the text.
std::string utf8_of(const std::string& text) {
    std::string out;
    for (char c : text) append_utf8(out, static_cast<uint8_t>(c));
    return out;
}

std::string margin_text(double margin) { return std::isnan(margin) ? "null" : fixed(margin, 1); }

void write_json(const coverage_area& area, const server_set& set, FILE* out) {
    std::string json = "{";
    if (!area.channel)
        json += "\"site\": {\"alias\": " + json_string(area.site.name) + ", " + lat_lon_json(area.site.at) +
                ", \"ground_ft\": " + fixed(area.ground_ft, 1) + ", \"height_ft\": " + std::to_string(area.site.height_ft) +
                "}, ";
    json += "\"radius_miles\": " + miles_text(area.radius_miles) + ", \"cells\": " + std::to_string(area.cells_judged) +
            ", \"area_sq_miles\": {\"clear\": " + fixed(area.sq_miles[0], 2) + ", \"marginal\": " +
            fixed(area.sq_miles[1], 2) + ", \"obstructed\": " + fixed(area.sq_miles[2], 2) + "},\n\"places\": [";
    for (size_t i = 0; i < area.places.size(); ++i) {
        const coverage_place& p = area.places[i];
        json += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(p.name) + ", " + lat_lon_json(p.at) +
                ", \"verdict\": \"" + verdict_name(p.verdict) + "\", \"margin_db\": " +
                margin_text(p.verdict == verdict_no_terrain ? NAN : p.margin_db);
        if (area.channel)
            json += ", \"server\": " +
                    (p.server < 0 ? std::string("null") : json_string(set.servers[area.servers[p.server].record].alias()));
        json += "}";
    }
    json += area.places.empty() ? "]" : "\n]";
    if (area.channel) {
        json += ",\n\"servers\": [";
        for (size_t i = 0; i < area.servers.size(); ++i) {
            const coverage_server& s = area.servers[i];
            const server& record = set.servers[s.record];
            json += std::string(i ? ",\n  " : "\n  ") + "{\"alias\": " + json_string(record.alias()) + ", \"channel\": " +
                    json_string(channel_text(record.channel_hz)) + ", \"relation\": \"" +
                    (s.same ? "same" : "neighbour") + "\", " + lat_lon_json(record.at) + ", \"ground_ft\": " +
                    fixed(s.ground_ft, 1) + ", \"height_ft\": " + std::to_string(s.height_ft) +
                    ", \"heard_sq_miles\": " + fixed(s.heard_sq_miles, 2) + ", \"served_sq_miles\": " +
                    fixed(s.served_sq_miles, 2) + "}";
        }
        json += area.servers.empty() ? "],\n\"collisions\": [" : "\n],\n\"collisions\": [";
        for (size_t i = 0; i < area.collisions.size(); ++i) {
            const coverage_collision& c = area.collisions[i];
            json += std::string(i ? ",\n  " : "\n  ") + "{\"a\": " + json_string(set.servers[area.servers[c.a].record].alias()) +
                    ", \"b\": " + json_string(set.servers[area.servers[c.b].record].alias()) +
                    ", \"area_sq_miles\": " + fixed(c.sq_miles, 2) + ", \"places\": [";
            for (size_t k = 0; k < c.places.size(); ++k) {
                const coverage_place& p = area.places[c.places[k]];
                json += std::string(k ? ", " : "") + "{\"name\": " + json_string(p.name) + ", " + lat_lon_json(p.at) +
                        ", \"margin_a_db\": " + margin_text(p.margins[c.a]) + ", \"margin_b_db\": " +
                        margin_text(p.margins[c.b]) + "}";
            }
            json += "]}";
        }
        json += area.collisions.empty() ? "]" : "\n]";
    }
    json += "}\n";
    fputs(json.c_str(), out);
}

void write_csv(const coverage_area& area, const server_set& set, FILE* out) {
    // One table: a row for the area, then a row for each place, server and collision.
    size_t rows = 2 + area.places.size() + area.servers.size() + area.collisions.size();
    auto alias = [&](size_t s) { return set.servers[area.servers[s].record].alias(); };
    print_csv(out, rows, [&](size_t r, std::vector<std::string>& cells) {
        if (r == 0) {
            cells = {"row",        "alias",      "lat",        "lon",          "ground_ft",   "height_ft",
                     "radius_miles", "cells",    "clear_sq_miles", "marginal_sq_miles", "obstructed_sq_miles",
                     "name",       "verdict",    "margin_db",  "server",       "b",           "area_sq_miles",
                     "places"};
            return;
        }
        cells.assign(18, "");
        char lat[24], lon[24];
        auto at = [&](lat_lon p) {
            snprintf(lat, sizeof lat, "%.4f", p.lat);
            snprintf(lon, sizeof lon, "%.4f", p.lon);
            cells[2] = lat;
            cells[3] = lon;
        };
        if (r == 1) {
            cells[0] = area.channel ? "channel" : "site";
            if (area.channel) {
                cells[1] = channel_text(area.channel_hz);
            } else {
                cells[1] = area.site.name;
                at(area.site.at);
                cells[4] = fixed(area.ground_ft, 1);
                cells[5] = std::to_string(area.site.height_ft);
            }
            cells[6] = miles_text(area.radius_miles);
            cells[7] = std::to_string(area.cells_judged);
            for (int v = 0; v < 3; ++v) cells[8 + v] = fixed(area.sq_miles[v], 2);
            return;
        }
        size_t i = r - 2;
        if (i < area.places.size()) {
            const coverage_place& p = area.places[i];
            cells[0] = "place";
            at(p.at);
            cells[11] = p.name;
            cells[12] = verdict_name(p.verdict);
            if (p.verdict != verdict_no_terrain) cells[13] = fixed(p.margin_db, 1);
            if (p.server >= 0) cells[14] = alias(p.server);
            return;
        }
        i -= area.places.size();
        if (i < area.servers.size()) {
            const coverage_server& s = area.servers[i];
            cells[0] = s.same ? "server" : "neighbour";
            cells[1] = alias(i);
            at(set.servers[s.record].at);
            cells[4] = fixed(s.ground_ft, 1);
            cells[5] = std::to_string(s.height_ft);
            cells[16] = fixed(s.heard_sq_miles, 2);
            return;
        }
        const coverage_collision& c = area.collisions[i - area.servers.size()];
        cells[0] = "collision";
        cells[14] = alias(c.a);
        cells[15] = alias(c.b);
        cells[16] = fixed(c.sq_miles, 2);
        for (size_t k = 0; k < c.places.size(); ++k) cells[17] += (k ? " " : "") + area.places[c.places[k]].name;
    });
}

void write_text(const coverage_area& area, const server_set& set, FILE* out) {
    if (area.channel)
        fprintf(out, "Coverage of %s MHz: %zu servers, receivers %d ft, %s MHz, radius %s miles\n",
                channel_text(area.channel_hz).c_str(), area.servers.size(), area.rx_height_ft,
                fixed(area.frequency_mhz, 4).c_str(), miles_text(area.radius_miles).c_str());
    else
        fprintf(out, "Coverage of %s (%.4f,%.4f): antenna %d ft on ground of %s ft, receivers %d ft, %s MHz, radius %s miles\n",
                area.site.name.c_str(), area.site.at.lat, area.site.at.lon, area.site.height_ft,
                fixed(area.ground_ft, 0).c_str(), area.rx_height_ft, fixed(area.frequency_mhz, 4).c_str(),
                miles_text(area.radius_miles).c_str());
    fprintf(out, "%ld cells: clear %s sq miles, marginal %s sq miles, obstructed %s sq miles\n", area.cells_judged,
            fixed(area.sq_miles[0], 2).c_str(), fixed(area.sq_miles[1], 2).c_str(), fixed(area.sq_miles[2], 2).c_str());
    auto alias = [&](size_t s) { return set.servers[area.servers[s].record].alias(); };
    if (!area.places.empty()) {
        fputs("\n", out);
        print_columns(out, area.places.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
            if (r == 0) {
                cells = {"PLACE", "LAT", "LON", "VERDICT", "MARGIN"};
                if (area.channel) cells.push_back("SERVER");
                return;
            }
            const coverage_place& p = area.places[r - 1];
            char lat[24], lon[24];
            snprintf(lat, sizeof lat, "%.4f", p.at.lat);
            snprintf(lon, sizeof lon, "%.4f", p.at.lon);
            cells = {utf8_of(p.name), lat, lon, verdict_name(p.verdict),
                     p.verdict == verdict_no_terrain ? "-" : fixed(p.margin_db, 1)};
            if (area.channel) cells.push_back(p.server < 0 ? "-" : alias(p.server));
        });
    }
    if (!area.channel) return;
    fputs("\n", out);
    print_columns(out, area.servers.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
        if (r == 0) {
            cells = {"SERVER", "CHANNEL", "RELATION", "HEARD SQ MI", "SERVED SQ MI"};
            return;
        }
        const coverage_server& s = area.servers[r - 1];
        cells = {alias(r - 1), channel_text(set.servers[s.record].channel_hz), s.same ? "same" : "neighbour",
                 fixed(s.heard_sq_miles, 2), fixed(s.served_sq_miles, 2)};
    });
    for (const coverage_collision& c : area.collisions) {
        std::string names;
        for (size_t k : c.places) names += (names.empty() ? "" : ", ") + utf8_of(area.places[k].name);
        fprintf(out, "collision: %s and %s do not hear each other and are both heard over %s sq miles%s%s\n",
                alias(c.a).c_str(), alias(c.b).c_str(), fixed(c.sq_miles, 2).c_str(), names.empty() ? "" : ": ",
                names.c_str());
    }
    fprintf(out, "%zu collision areas\n", area.collisions.size());
}

bool site_ground(dem_cursor& cursor, lat_lon at, double& ground_m) {
    dem_answer answer = dem_height(cursor, at, ground_m);
    return answer != dem_uncovered && answer != dem_void;
}

// The places within the radius of any of the sites, judged from each; strongest first.
void judge_places(const terrain_run& run, coverage_area& area, const std::vector<path_end>& sites) {
    std::vector<coverage_place> all = area.places;
    area.places.clear();
    for (coverage_place& p : all) {
        bool near = false;
        for (const path_end& s : sites) near = near || great_circle_miles(s.at, p.at) <= area.radius_miles;
        if (near) area.places.push_back(p);
    }
    const terrain_settings& settings = run.options->settings;
    for_each_path(*run.dem, area.places.size(), [&](size_t i, dem_cursor& cursor) {
        coverage_place& p = area.places[i];
        p.margins.assign(sites.size(), NAN);
        p.margin_db = -INFINITY;
        for (size_t s = 0; s < sites.size(); ++s) {
            if (great_circle_miles(sites[s].at, p.at) > area.radius_miles) continue;
            terrain_link link = judge_link(cursor, sites[s], {p.at, static_cast<double>(area.rx_height_ft)},
                                           area.frequency_mhz, settings, false);
            if (link.figures.verdict == verdict_no_terrain) continue;
            p.margins[s] = link.figures.margin_db;
            bool serves = area.channel ? area.servers[s].same : true;
            if (serves && link.figures.margin_db > p.margin_db) {
                p.margin_db = link.figures.margin_db;
                p.verdict = link.figures.verdict;
                p.server = static_cast<int>(s);
            }
        }
        if (!area.channel) p.server = -1;
    });
    std::stable_sort(area.places.begin(), area.places.end(), [](const coverage_place& a, const coverage_place& b) {
        bool ja = a.verdict != verdict_no_terrain, jb = b.verdict != verdict_no_terrain;
        return ja != jb ? ja : ja && a.margin_db > b.margin_db;
    });
}

// The channel's servers one after another, each by its sweep in threads; the best of
// the channel's own in each cell, and the areas where two that do not hear each
// other are both heard.
void channel_coverage(const terrain_run& run, coverage_area& area, const std::vector<path_end>& ends,
                      const coverage_job& model) {
    coverage_grid& grid = area.grid;
    coverage_cells& best = area.cells;
    hold_window(best, 0, 0, grid.columns, grid.rows);
    size_t count = best.loss.size();
    area.best.assign(count, -1);
    const radio_budget& budget = run.options->settings.budget;
    for (size_t s = 0; s < area.servers.size(); ++s) {
        coverage_job job = model;
        job.site = ends[s];
        coverage_cells& own = area.servers[s].cells;
        sweep_coverage(*run.dem, grid, job, own);
        area.servers[s].heard.assign(own.loss.size(), false);
        for_each_held(own, [&](int column, int row, size_t i) {
            float loss = own.loss[i];
            if (std::isnan(loss)) return;
            if (margin_db(budget, loss) >= 0) {
                area.servers[s].heard_sq_miles += coverage_cell_sq_miles(grid, row);
                area.servers[s].heard[i] = true;
            }
            if (!area.servers[s].same) return;
            size_t b = best.index(column, row);
            if (std::isnan(best.loss[b]) || loss < best.loss[b]) {
                best.loss[b] = loss;
                best.ratio[b] = own.ratio[i];
                area.best[b] = static_cast<int>(s);
            }
        });
        own.ratio = {};
        own.loss = {};
    }
    for (size_t i = 0; i < count; ++i)
        if (area.best[i] >= 0 && margin_db(budget, best.loss[i]) >= 0)
            area.servers[area.best[i]].served_sq_miles += coverage_cell_sq_miles(grid, static_cast<int>(i / grid.columns));
    // The pairs of the channel that do not hear each other.
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t a = 0; a < area.servers.size(); ++a)
        for (size_t b = a + 1; b < area.servers.size(); ++b)
            if (area.servers[a].same && area.servers[b].same) pairs.push_back({a, b});
    std::vector<char> deaf(pairs.size(), 0);
    for_each_path(*run.dem, pairs.size(), [&](size_t i, dem_cursor& cursor) {
        auto [a, b] = pairs[i];
        terrain_link link = judge_link(cursor, ends[a], ends[b], area.frequency_mhz, run.options->settings, false);
        deaf[i] = link.figures.verdict != verdict_no_terrain && link.figures.margin_db < 0;
    });
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (!deaf[i]) continue;
        auto [a, b] = pairs[i];
        const coverage_cells& ca = area.servers[a].cells;
        const coverage_cells& cb = area.servers[b].cells;
        coverage_collision collision{a, b, 0, {}};
        int c0 = std::max(ca.column0, cb.column0), c1 = std::min(ca.column0 + ca.columns, cb.column0 + cb.columns);
        int r0 = std::max(ca.row0, cb.row0), r1 = std::min(ca.row0 + ca.rows, cb.row0 + cb.rows);
        for (int r = r0; r < r1; ++r) {
            double sq = coverage_cell_sq_miles(grid, r);
            for (int c = c0; c < c1; ++c)
                if (area.servers[a].hears(c, r) && area.servers[b].hears(c, r)) collision.sq_miles += sq;
        }
        if (collision.sq_miles <= 0) continue;
        for (size_t k = 0; k < area.places.size(); ++k) {
            const coverage_place& p = area.places[k];
            if (p.margins[a] >= 0 && p.margins[b] >= 0) collision.places.push_back(k);
        }
        area.collisions.push_back(collision);
    }
    add_areas(area, best);
}

}  // namespace

std::vector<coverage_place> map_places() {
    std::vector<coverage_place> places;
    read_map_places(state.map_path, places);
    std::vector<map_entry> entries;
    read_map_list(entries);
    for (const std::string& path : listed_map_paths(entries)) read_map_places(path.c_str(), places);
    return places;
}

int coverage_answer(const terrain_run& run, const coverage_options& options, int height_ft, const std::string& png) {
    const server_set& set = *run.set;
    const terrain_options& terrain = *run.options;
    coverage_area area;
    area.rx_height_ft = options.rx_height_ft;
    area.channel = !options.channel.empty();
    std::vector<path_end> ends;
    dem_cursor cursor(*run.dem);
    std::string error;
    if (area.channel) {
        area.channel_hz = channel_hz_of(options.channel.c_str());
        area.frequency_mhz = terrain.settings.frequency_mhz > 0 ? terrain.settings.frequency_mhz : area.channel_hz / 1e6;
        // The channel's own servers first, then those of its neighbours.
        for (channel_relation wanted : {relation_same, relation_neighbour})
            for (size_t i = 0; i < set.servers.size(); ++i) {
                const server& s = set.servers[i];
                if (!s.placed || relation_of(area.channel_hz, s.channel_hz) != wanted) continue;
                double ground;
                if (!site_ground(cursor, s.at, ground))
                    return failed(run, "the server " + s.alias() + " lies outside every DEM");
                int antenna = height_ft >= 0 ? height_ft : std::max(0, s.height_ft);
                coverage_server c{i, wanted == relation_same, ground / metres_per_foot, antenna, 0, 0, {}, {}};
                area.servers.push_back(c);
                ends.push_back({s.at, static_cast<double>(c.height_ft)});
            }
        if (area.servers.empty() || !area.servers[0].same)
            return failed(run, "no server of " + set.path + " with a position is on " + channel_text(area.channel_hz) + " MHz");
    } else {
        if (!find_site(run, options.site, area.site, error)) return failed(run, error);
        if (height_ft >= 0) area.site.height_ft = height_ft;
        double ground;
        if (!site_ground(cursor, area.site.at, ground)) {
            char text[160];
            snprintf(text, sizeof text, "the site %s (%.4f,%.4f) lies outside every DEM", area.site.name.c_str(),
                     area.site.at.lat, area.site.at.lon);
            return failed(run, text);
        }
        area.ground_ft = ground / metres_per_foot;
        area.frequency_mhz = path_frequency_mhz(terrain, area.site.channel_hz, 0);
        ends.push_back({area.site.at, static_cast<double>(area.site.height_ft)});
    }
    area.radius_miles = options.radius_given ? options.radius_miles : budget_radius_miles(terrain.settings.budget, area.frequency_mhz);
    coverage_job job;
    job.rx_ft = area.rx_height_ft;
    job.frequency_mhz = area.frequency_mhz;
    job.settings = terrain.settings;
    job.radius_m = area.radius_miles * metres_per_mile;
    std::vector<lat_lon> at;
    for (const path_end& e : ends) at.push_back(e.at);
    int refined = 1;
    if (!coverage_grid_around(*run.dem, at, job.radius_m, area.grid, refined))
        return failed(run, "no DEM covers the site");
    if (refined > 1)
        fprintf(run.err, "packetplan-check: the DEM's cells are coarser than 3\": each is judged in %d by %d parts\n",
                refined, refined);
    // The grid of a radius of 100 miles at 3" stays within the time and memory the
    // answer may take; a larger area is judged on every f-th cell.
    double cells = static_cast<double>(area.grid.columns) * area.grid.rows;
    int coarser = coarsen_grid(area.grid, most_cells);
    if (coarser > 1)
        fprintf(run.err,
                "packetplan-check: the area would hold %.1f million cells: every %d%s cell each way is judged, %.1f\" apart\n",
                cells / 1e6, coarser, coarser == 2 ? "nd" : coarser == 3 ? "rd" : "th", area.grid.step_lat * 3600);
    if (run.have_config) area.places = map_places();
    if (area.channel) {
        judge_places(run, area, ends);
        channel_coverage(run, area, ends, job);
    } else {
        job.site = ends[0];
        sweep_coverage(*run.dem, area.grid, job, area.cells);
        add_areas(area, area.cells);
        judge_places(run, area, ends);
    }
    // The KML's overlay is the picture: --png's, else one written beside the KML.
    coverage_picture picture{&area, &set, run.have_config, &terrain.settings.budget};
    std::string image = png;
    if (image.empty() && !options.kml.empty())
        image = std::filesystem::path(options.kml).replace_extension(".png").string();
    picture_box box{};
    if (png.empty() && !image.empty() && !run.have_config)
        return failed(run, "--kml needs a configuration (plan.ini or --config FILE) for the map of its picture");
    if (!image.empty() && !draw_coverage(picture, image, box, error)) return failed(run, error);
    if (!options.kml.empty() && !write_coverage_kml(picture, box, options.kml, image, error)) return failed(run, error);
    if (!options.geotiff.empty() && !write_coverage_geotiff(area, terrain.settings, options.geotiff, error))
        return failed(run, error);
    if (run.format == "json")
        write_json(area, set, run.out);
    else if (run.format == "csv")
        write_csv(area, set, run.out);
    else
        write_text(area, set, run.out);
    return area.collisions.empty() ? status_clean : status_findings;
}
