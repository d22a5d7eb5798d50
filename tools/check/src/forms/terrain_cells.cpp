// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/terrain_cells.h"

#include <cmath>
#include <cstdio>

#include "answers/terrain_paths.h"
#include "forms/output.h"

namespace {

std::string height_json(int feet) { return feet < 0 ? "null" : std::to_string(feet); }

std::string position_json(lat_lon at) {
    char text[80];
    snprintf(text, sizeof text, "\"lat\": %.4f, \"lon\": %.4f", at.lat, at.lon);
    return text;
}

}  // namespace

std::string clear_height_text(int feet, bool text) {
    if (feet < 0) return text ? ">1000" : "more than 1000 ft";
    return text ? std::to_string(feet) : std::to_string(feet) + " ft";
}

std::string no_terrain_reason(const terrain_link& link) {
    if (link.uncovered) {
        char text[120];
        snprintf(text, sizeof text, "the DEM does not cover %.4f,%.4f, %.2f miles from A", link.uncovered_at.lat,
                 link.uncovered_at.lon, link.uncovered_miles);
        return text;
    }
    char text[160];
    snprintf(text, sizeof text, "%d of the %d DEM cells under it are voids, more than %g %%", link.void_cells,
             link.cells, link.max_voids_pct);
    return text;
}

std::string terrain_json(const terrain_link& link, bool heights) {
    const link_figures& f = link.figures;
    std::string json = std::string("{\"verdict\": \"") + verdict_name(f.verdict) + "\"";
    if (!has_figures(link)) {
        json +=
            ", \"clearance_ratio\": null, \"worst\": null, \"free_space_db\": null, \"diffraction_db\": null, "
            "\"path_loss_db\": null, \"margin_db\": null, \"clear_height_a_ft\": null, \"clear_height_b_ft\": null";
        json += ", \"uncovered\": ";
        json += link.uncovered ? "{" + position_json(link.uncovered_at) +
                                     ", \"miles_from_a\": " + fixed(link.uncovered_miles, 2) + "}"
                               : "null";
    } else {
        if (!judged(link)) json += ", \"uncovered\": null";
        json += ", \"clearance_ratio\": " + (std::isnan(f.clearance.ratio) ? "null" : fixed(f.clearance.ratio, 3));
        json += ", \"worst\": {" + position_json(link.worst_at) + ", \"miles_from_a\": " + fixed(link.worst_miles, 2) +
                ", \"ground_ft\": " + fixed(link.worst_ground_ft, 1) +
                ", \"clearance_ft\": " + fixed(link.worst_clearance_ft, 1) + "}";
        json += ", \"free_space_db\": " + fixed(f.free_space_db, 2) +
                ", \"diffraction_db\": " + fixed(f.diffraction_db, 2) +
                ", \"path_loss_db\": " + fixed(f.path_loss_db, 2) + ", \"margin_db\": " + fixed(f.margin_db, 2);
        json += ", \"clear_height_a_ft\": " + (heights ? height_json(f.clear_height_a_ft) : "null") +
                ", \"clear_height_b_ft\": " + (heights ? height_json(f.clear_height_b_ft) : "null");
    }
    json += ", \"void_samples\": " + std::to_string(link.void_samples) +
            ", \"samples\": " + std::to_string(link.samples) + "}";
    return json;
}

std::vector<std::string> terrain_csv_names() {
    return {"verdict",         "clearance_ratio",    "worst_lat",         "worst_lon",      "worst_miles_from_a",
            "worst_ground_ft", "worst_clearance_ft", "free_space_db",     "diffraction_db", "path_loss_db",
            "margin_db",       "clear_height_a_ft",  "clear_height_b_ft", "void_samples",   "samples"};
}

void terrain_cells(const terrain_link& link, bool heights, std::vector<std::string>& cells) {
    const link_figures& f = link.figures;
    cells.push_back(verdict_name(f.verdict));
    if (!has_figures(link)) {
        cells.insert(cells.end(), 12, "");
    } else {
        cells.push_back(std::isnan(f.clearance.ratio) ? "" : fixed(f.clearance.ratio, 3));
        cells.insert(cells.end(),
                     {fixed(link.worst_at.lat, 4), fixed(link.worst_at.lon, 4), fixed(link.worst_miles, 2),
                      fixed(link.worst_ground_ft, 1), fixed(link.worst_clearance_ft, 1), fixed(f.free_space_db, 2),
                      fixed(f.diffraction_db, 2), fixed(f.path_loss_db, 2), fixed(f.margin_db, 2)});
        cells.push_back(heights ? clear_height_text(f.clear_height_a_ft, true) : "");
        cells.push_back(heights ? clear_height_text(f.clear_height_b_ft, true) : "");
    }
    cells.push_back(std::to_string(link.void_samples));
    cells.push_back(std::to_string(link.samples));
}

std::vector<std::string> terrain_text_names() { return {"VERDICT", "RATIO", "LOSS", "MARGIN", "CLEAR-A", "CLEAR-B"}; }

void terrain_text_cells(const terrain_link& link, bool heights, std::vector<std::string>& cells) {
    const link_figures& f = link.figures;
    cells.push_back(verdict_name(f.verdict));
    if (!has_figures(link)) {
        cells.insert(cells.end(), 5, "-");
        return;
    }
    cells.push_back(std::isnan(f.clearance.ratio) ? "-" : fixed(f.clearance.ratio, 2));
    cells.push_back(fixed(f.path_loss_db, 1));
    cells.push_back(fixed(f.margin_db, 1));
    cells.push_back(heights ? clear_height_text(f.clear_height_a_ft, true) : "-");
    cells.push_back(heights ? clear_height_text(f.clear_height_b_ft, true) : "-");
}
