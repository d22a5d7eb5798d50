// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/terrain_cells.h"

#include <cmath>
#include <cstdio>

#include "answers/terrain_paths.h"
#include "forms/output.h"

namespace {

// Turns one link into JSON, CSV cells or text cells, and puts the model and the lack of terrain
// into words. The writers ask first whether the link has figures at all, then whether it has a
// profile, and fill what is lacking with null in JSON, blanks in CSV and dashes in text. The
// number of cells is thus the same for every link, so that rows of unlike links line up under one
// header. A negative clear height stands for more than 1000 ft, and is null in JSON.
std::string height_json(int feet) { return feet < 0 ? "null" : std::to_string(feet); }

// Gives the two members without braces, so that the caller can add others, such as miles_from_a,
// to the same object.
std::string position_json(lat_lon at) {
    char text[80];
    snprintf(text, sizeof text, "\"lat\": %.4f, \"lon\": %.4f", at.lat, at.lon);
    return text;
}

// A percentage as it was given: 50, 99.5.
std::string percent_text(double pct) {
    // %g drops trailing zeros but keeps six significant digits, so 99.99999 would read 100.
    char text[40];
    snprintf(text, sizeof text, "%g", pct);
    return text;
}

// Whether the link has the figures of a profile (its clearance, worst point, clear
// heights), as one judged over the DEM has, and one by length has not.
bool has_profile(const terrain_link& link) { return has_figures(link) && !link.figures.by_length; }

// The ITM figures, in the order of the CSV columns: mode, reference attenuation, delta h,
// horizon A miles and mrad, horizon B miles and mrad, effective heights A and B, the
// fractions.
std::vector<std::string> itm_cells(const link_figures& f) {
    const itm_figures& m = f.itm;
    // Index 0 is the A end and 1 the B end. Angles go from radians to milliradians: 0.00512
    // becomes 5.12. The JSON form picks these cells by index, so a change of order must be made
    // there and in terrain_csv_names too.
    return {itm_mode_name(m.mode),
            fixed(m.reference_db, 2),
            fixed(m.delta_h_m, 1),
            miles_text(m.horizon_m[0] / metres_per_mile),
            fixed(m.horizon_angle_rad[0] * 1000, 2),
            miles_text(m.horizon_m[1] / metres_per_mile),
            fixed(m.horizon_angle_rad[1] * 1000, 2),
            fixed(m.effective_m[0], 1),
            fixed(m.effective_m[1], 1),
            percent_text(m.time_pct),
            percent_text(m.confidence_pct)};
}

// Must equal the number of cells itm_cells returns, since that many blanks take their place for a
// link without ITM figures.
const size_t itm_columns = 11;

}  // namespace

// With text set, the bare form for a table cell, whose header names the unit; otherwise the form
// with its unit for a sentence. 35 gives "35" or "35 ft", and -1 gives ">1000" or "more than 1000
// ft".
std::string clear_height_text(int feet, bool text) {
    if (feet < 0) return text ? ">1000" : "more than 1000 ft";
    return text ? std::to_string(feet) : std::to_string(feet) + " ft";
}

// A point outside the DEM is reported ahead of voids. Call it only for a link that lacks terrain
// for one of these reasons, because without an uncovered point the text blames the voids
// unchecked.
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

// by_length matters to ITM alone, whose area mode takes its delta h from the settings. Bullington
// returns early, as the percentages of time and situations are not part of its text.
std::string model_text(const terrain_settings& settings, bool by_length) {
    if (settings.model == model_bullington) return "Bullington's knife edge";
    std::string text = by_length ? "ITM's area mode (Longley-Rice), delta h " + fixed(settings.itm.delta_h_m, 0) + " m"
                                 : "ITM (Longley-Rice)";
    return text + ", " + percent_text(settings.itm.time_pct) + " % of the time, " +
           percent_text(settings.itm.confidence_pct) + " % of situations";
}

// The keys are the same for every link, with null for what it lacks, except uncovered, which is
// there only when the link is not judged. Without heights the two clear heights are null even if
// the link has a profile.
std::string terrain_json(const terrain_link& link, bool heights) {
    const link_figures& f = link.figures;
    bool profile = has_profile(link);
    std::string json = std::string("{\"model\": \"") + loss_model_name(f.model) + "\", \"verdict\": \"" +
                       link_verdict_name(f.verdict) + "\"";
    if (!has_figures(link)) {
        json += ", \"margin_db\": null, \"path_loss_db\": null, \"free_space_db\": null";
    } else {
        json += ", \"margin_db\": " + fixed(f.margin_db, 2) + ", \"path_loss_db\": " + fixed(f.path_loss_db, 2) +
                ", \"free_space_db\": " + fixed(f.free_space_db, 2);
    }
    // A link by length comes here with its margin and losses already written, and only the members
    // that need a profile are null.
    if (!profile) {
        json += ", \"clearance\": null, \"clearance_ratio\": null, \"worst\": null, \"clear_height_a_ft\": null, "
                "\"clear_height_b_ft\": null";
    } else {
        json += std::string(", \"clearance\": \"") + verdict_name(f.clearance_verdict) + "\"";
        // JSON has no NaN, so a ratio that is not a number must become null to keep the output
        // readable by a parser.
        json += ", \"clearance_ratio\": " + (std::isnan(f.clearance.ratio) ? "null" : fixed(f.clearance.ratio, 3));
        json += ", \"worst\": {" + position_json(link.worst_at) + ", \"miles_from_a\": " + fixed(link.worst_miles, 2) +
                ", \"ground_ft\": " + fixed(link.worst_ground_ft, 1) +
                ", \"clearance_ft\": " + fixed(link.worst_clearance_ft, 1) + "}";
        json += ", \"clear_height_a_ft\": " + (heights ? height_json(f.clear_height_a_ft) : "null") +
                ", \"clear_height_b_ft\": " + (heights ? height_json(f.clear_height_b_ft) : "null");
    }
    // An unjudged link names the first member's point when the DEM fell short, and has null there
    // when it was not for want of cover.
    if (!judged(link))
        json += ", \"uncovered\": " + (link.uncovered ? "{" + position_json(link.uncovered_at) +
                                                            ", \"miles_from_a\": " + fixed(link.uncovered_miles, 2) + "}"
                                                      : std::string("null"));
    json += ", \"void_samples\": " + std::to_string(link.void_samples) +
            ", \"samples\": " + std::to_string(link.samples) + ", \"itm\": ";
    // Does not ask for a profile, so a link by ITM's area mode has this object too. Only the mode
    // is quoted; the other cells are already number texts and go in as they are.
    if (has_figures(link) && f.model == model_itm) {
        std::vector<std::string> m = itm_cells(f);
        json += "{\"mode\": \"" + m[0] + "\", \"reference_attenuation_db\": " + m[1] + ", \"delta_h_m\": " + m[2] +
                ", \"horizon_a\": {\"miles\": " + m[3] + ", \"elevation_mrad\": " + m[4] +
                "}, \"horizon_b\": {\"miles\": " + m[5] + ", \"elevation_mrad\": " + m[6] +
                "}, \"effective_height_a_m\": " + m[7] + ", \"effective_height_b_m\": " + m[8] +
                ", \"time_pct\": " + m[9] + ", \"confidence_pct\": " + m[10] + "}";
    } else {
        json += "null";
    }
    return json + "}";
}

// The order is a contract with terrain_cells: 2 names, 3 of loss, 9 of the profile, 2 sample
// counts and 11 of ITM, 27 in all. A new column must go into both at the same place, and into the
// count of blanks for its group.
std::vector<std::string> terrain_csv_names() {
    return {"model",
            "verdict",
            "margin_db",
            "path_loss_db",
            "free_space_db",
            "clearance",
            "clearance_ratio",
            "worst_lat",
            "worst_lon",
            "worst_miles_from_a",
            "worst_ground_ft",
            "worst_clearance_ft",
            "clear_height_a_ft",
            "clear_height_b_ft",
            "void_samples",
            "samples",
            "itm_mode",
            "itm_reference_attenuation_db",
            "itm_delta_h_m",
            "itm_horizon_a_miles",
            "itm_horizon_a_elevation_mrad",
            "itm_horizon_b_miles",
            "itm_horizon_b_elevation_mrad",
            "itm_effective_height_a_m",
            "itm_effective_height_b_m",
            "itm_time_pct",
            "itm_confidence_pct"};
}

// Appends 27 cells whatever the link has, and leaves those already in the vector alone, so a
// caller can put its own columns first and call it once for each hop.
void terrain_cells(const terrain_link& link, bool heights, std::vector<std::string>& cells) {
    const link_figures& f = link.figures;
    cells.push_back(loss_model_name(f.model));
    cells.push_back(link_verdict_name(f.verdict));
    if (has_figures(link))
        cells.insert(cells.end(), {fixed(f.margin_db, 2), fixed(f.path_loss_db, 2), fixed(f.free_space_db, 2)});
    else
        cells.insert(cells.end(), 3, "");
    // The nine cells are the clearance, its ratio, five of the worst point and two clear heights.
    // A clear height can read ">1000", so a reader of the CSV can't take that column as purely
    // numeric.
    if (has_profile(link)) {
        cells.push_back(verdict_name(f.clearance_verdict));
        cells.push_back(std::isnan(f.clearance.ratio) ? "" : fixed(f.clearance.ratio, 3));
        cells.insert(cells.end(), {fixed(link.worst_at.lat, 4), fixed(link.worst_at.lon, 4), fixed(link.worst_miles, 2),
                                   fixed(link.worst_ground_ft, 1), fixed(link.worst_clearance_ft, 1)});
        cells.push_back(heights ? clear_height_text(f.clear_height_a_ft, true) : "");
        cells.push_back(heights ? clear_height_text(f.clear_height_b_ft, true) : "");
    } else {
        cells.insert(cells.end(), 9, "");
    }
    cells.push_back(std::to_string(link.void_samples));
    cells.push_back(std::to_string(link.samples));
    if (has_figures(link) && f.model == model_itm) {
        std::vector<std::string> m = itm_cells(f);
        cells.insert(cells.end(), m.begin(), m.end());
    } else {
        cells.insert(cells.end(), itm_columns, "");
    }
}

std::vector<std::string> terrain_text_names() {
    return {"VERDICT", "MARGIN DB", "LOSS DB", "CLEARANCE", "RATIO", "CLEAR-A FT", "CLEAR-B FT"};
}

// Appends seven cells on each of its three ways out, to match terrain_text_names: 1 + 6 without
// figures, 3 + 4 without a profile, and 3 + 4 with one.
void terrain_text_cells(const terrain_link& link, bool heights, std::vector<std::string>& cells) {
    const link_figures& f = link.figures;
    cells.push_back(link_verdict_name(f.verdict));
    if (!has_figures(link)) {
        cells.insert(cells.end(), 6, "-");
        return;
    }
    cells.push_back(fixed(f.margin_db, 1));
    cells.push_back(fixed(f.path_loss_db, 1));
    if (!has_profile(link)) {
        cells.insert(cells.end(), 4, "-");
        return;
    }
    cells.push_back(verdict_name(f.clearance_verdict));
    cells.push_back(std::isnan(f.clearance.ratio) ? "-" : fixed(f.clearance.ratio, 2));
    cells.push_back(heights ? clear_height_text(f.clear_height_a_ft, true) : "-");
    cells.push_back(heights ? clear_height_text(f.clear_height_b_ft, true) : "-");
}
