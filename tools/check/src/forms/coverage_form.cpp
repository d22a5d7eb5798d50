// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/coverage_form.h"

#include <cmath>

#include "forms/output.h"
#include "forms/terrain_cells.h"
#include "inputs/channel_plan.h"

namespace {

std::string lat_lon_json(lat_lon at) {
    char text[80];
    snprintf(text, sizeof text, "\"lat\": %.4f, \"lon\": %.4f", at.lat, at.lon);
    return text;
}

std::string margin_text(double margin) { return std::isnan(margin) ? "null" : fixed(margin, 1); }

std::string percent_text(double pct) {
    char text[40];
    snprintf(text, sizeof text, "%g", pct);
    return text;
}

// The CSV's columns, by name.
enum csv_column {
    col_row, col_alias, col_lat, col_lon, col_ground, col_height, col_radius, col_cells, col_works, col_weak,
    col_fails, col_clear, col_marginal, col_obstructed, col_name, col_verdict, col_margin, col_clearance, col_server,
    col_b, col_area, col_places, col_model, col_time, col_confidence, col_heard, csv_columns
};
const char* const csv_names[csv_columns] = {
    "row",           "alias",          "lat",         "lon",           "ground_ft",          "height_ft",
    "radius_miles",  "cells",          "works_sq_miles", "weak_sq_miles", "fails_sq_miles",  "clear_sq_miles",
    "marginal_sq_miles", "obstructed_sq_miles", "name", "verdict",     "margin_db",          "clearance",
    "server",        "b",              "area_sq_miles", "places",      "model",              "time_pct",
    "confidence_pct", "heard_sq_miles"};

void coverage_json(const coverage_area& area, const server_set& set, FILE* out) {
    std::string json = "{";
    if (!area.channel)
        json += "\"site\": {\"alias\": " + json_string(area.site.name) + ", " + lat_lon_json(area.site.at) +
                ", \"ground_ft\": " + fixed(area.ground_ft, 1) + ", \"height_ft\": " + std::to_string(area.site.height_ft) +
                "}, ";
    bool itm = area.settings.model == model_itm;
    json += "\"radius_miles\": " + miles_text(area.radius_miles) + ", \"model\": \"" +
            loss_model_name(area.settings.model) + "\", \"time_pct\": " +
            (itm ? percent_text(area.settings.itm.time_pct) : "null") + ", \"confidence_pct\": " +
            (itm ? percent_text(area.settings.itm.confidence_pct) : "null") +
            ", \"cells\": " + std::to_string(area.cells_judged) + ", \"area_sq_miles\": {\"works\": " +
            fixed(area.verdict_sq_miles[0], 2) + ", \"weak\": " + fixed(area.verdict_sq_miles[1], 2) +
            ", \"fails\": " + fixed(area.verdict_sq_miles[2], 2) + ", \"clear\": " + fixed(area.sq_miles[0], 2) +
            ", \"marginal\": " + fixed(area.sq_miles[1], 2) + ", \"obstructed\": " + fixed(area.sq_miles[2], 2) +
            "}, \"heard_sq_miles\": " + fixed(area.heard_sq_miles, 2) + ",\n\"places\": [";
    for (size_t i = 0; i < area.places.size(); ++i) {
        const coverage_place& p = area.places[i];
        bool judged = p.verdict != link_no_terrain;
        json += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + json_string(p.name) + ", " + lat_lon_json(p.at) +
                ", \"verdict\": \"" + link_verdict_name(p.verdict) + "\", \"margin_db\": " +
                margin_text(judged ? p.margin_db : NAN) + ", \"clearance\": " +
                (judged ? "\"" + std::string(verdict_name(p.clearance)) + "\"" : std::string("null"));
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

void coverage_csv(const coverage_area& area, const server_set& set, FILE* out) {
    // One table: a row for the area, then a row for each place, server and collision.
    size_t rows = 2 + area.places.size() + area.servers.size() + area.collisions.size();
    auto alias = [&](size_t s) { return set.servers[area.servers[s].record].alias(); };
    print_csv(out, rows, [&](size_t r, std::vector<std::string>& cells) {
        if (r == 0) {
            cells.assign(csv_names, csv_names + csv_columns);
            return;
        }
        cells.assign(csv_columns, "");
        char lat[24], lon[24];
        auto at = [&](lat_lon p) {
            snprintf(lat, sizeof lat, "%.4f", p.lat);
            snprintf(lon, sizeof lon, "%.4f", p.lon);
            cells[col_lat] = lat;
            cells[col_lon] = lon;
        };
        if (r == 1) {
            cells[col_row] = area.channel ? "channel" : "site";
            if (area.channel) {
                cells[col_alias] = channel_text(area.channel_hz);
            } else {
                cells[col_alias] = area.site.name;
                at(area.site.at);
                cells[col_ground] = fixed(area.ground_ft, 1);
                cells[col_height] = std::to_string(area.site.height_ft);
            }
            cells[col_radius] = miles_text(area.radius_miles);
            cells[col_cells] = std::to_string(area.cells_judged);
            for (int v = 0; v < 3; ++v) {
                cells[col_works + v] = fixed(area.verdict_sq_miles[v], 2);
                cells[col_clear + v] = fixed(area.sq_miles[v], 2);
            }
            cells[col_model] = loss_model_name(area.settings.model);
            if (area.settings.model == model_itm) {
                cells[col_time] = percent_text(area.settings.itm.time_pct);
                cells[col_confidence] = percent_text(area.settings.itm.confidence_pct);
            }
            cells[col_heard] = fixed(area.heard_sq_miles, 2);
            return;
        }
        size_t i = r - 2;
        if (i < area.places.size()) {
            const coverage_place& p = area.places[i];
            cells[col_row] = "place";
            at(p.at);
            cells[col_name] = p.name;
            cells[col_verdict] = link_verdict_name(p.verdict);
            if (p.verdict != link_no_terrain) {
                cells[col_margin] = fixed(p.margin_db, 1);
                cells[col_clearance] = verdict_name(p.clearance);
            }
            if (p.server >= 0) cells[col_server] = alias(p.server);
            return;
        }
        i -= area.places.size();
        if (i < area.servers.size()) {
            const coverage_server& s = area.servers[i];
            cells[col_row] = s.same ? "server" : "neighbour";
            cells[col_alias] = alias(i);
            at(set.servers[s.record].at);
            cells[col_ground] = fixed(s.ground_ft, 1);
            cells[col_height] = std::to_string(s.height_ft);
            cells[col_area] = fixed(s.heard_sq_miles, 2);
            return;
        }
        const coverage_collision& c = area.collisions[i - area.servers.size()];
        cells[col_row] = "collision";
        cells[col_server] = alias(c.a);
        cells[col_b] = alias(c.b);
        cells[col_area] = fixed(c.sq_miles, 2);
        for (size_t k = 0; k < c.places.size(); ++k) cells[col_places] += (k ? " " : "") + area.places[c.places[k]].name;
    });
}

void coverage_text(const coverage_area& area, const server_set& set, FILE* out) {
    if (area.channel)
        fprintf(out, "Coverage of %s MHz: %zu servers, receivers %d ft, %s MHz, radius %s miles\n",
                channel_text(area.channel_hz).c_str(), area.servers.size(), area.rx_height_ft,
                fixed(area.frequency_mhz, 4).c_str(), miles_text(area.radius_miles).c_str());
    else
        fprintf(out, "Coverage of %s (%.4f,%.4f): antenna %d ft on ground of %s ft, receivers %d ft, %s MHz, radius %s miles\n",
                area.site.name.c_str(), area.site.at.lat, area.site.at.lon, area.site.height_ft,
                fixed(area.ground_ft, 0).c_str(), area.rx_height_ft, fixed(area.frequency_mhz, 4).c_str(),
                miles_text(area.radius_miles).c_str());
    fprintf(out, "%ld cells by %s: works %s sq miles, weak %s sq miles, fails %s sq miles\n", area.cells_judged,
            model_text(area.settings, false).c_str(), fixed(area.verdict_sq_miles[0], 2).c_str(),
            fixed(area.verdict_sq_miles[1], 2).c_str(), fixed(area.verdict_sq_miles[2], 2).c_str());
    fprintf(out, "clearance: clear %s sq miles, marginal %s sq miles, obstructed %s sq miles\n",
            fixed(area.sq_miles[0], 2).c_str(), fixed(area.sq_miles[1], 2).c_str(), fixed(area.sq_miles[2], 2).c_str());
    fprintf(out, "heard (a margin of 0 dB or more) over %s sq miles\n", fixed(area.heard_sq_miles, 2).c_str());
    auto alias = [&](size_t s) { return set.servers[area.servers[s].record].alias(); };
    if (!area.places.empty()) {
        fputs("\n", out);
        print_columns(out, area.places.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
            if (r == 0) {
                cells = {"PLACE", "LAT", "LON", "VERDICT", "MARGIN DB", "CLEARANCE"};
                if (area.channel) cells.push_back("SERVER");
                return;
            }
            const coverage_place& p = area.places[r - 1];
            char lat[24], lon[24];
            snprintf(lat, sizeof lat, "%.4f", p.at.lat);
            snprintf(lon, sizeof lon, "%.4f", p.at.lon);
            bool judged = p.verdict != link_no_terrain;
            cells = {utf8_of(p.name), lat, lon, link_verdict_name(p.verdict), judged ? fixed(p.margin_db, 1) : "-",
                     judged ? verdict_name(p.clearance) : "-"};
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

}  // namespace

void write_coverage(const coverage_area& area, const server_set& set, const std::string& format, FILE* out) {
    if (format == "json")
        coverage_json(area, set, out);
    else if (format == "csv")
        coverage_csv(area, set, out);
    else
        coverage_text(area, set, out);
}
