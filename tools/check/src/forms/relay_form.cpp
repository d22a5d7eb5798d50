// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/relay_form.h"

#include "forms/output.h"
#include "forms/terrain_cells.h"
#include "geo/distance.h"

namespace {

// Writes a relay answer as one JSON object, as CSV or as a text table. JSON has a writer of its
// own, while the two tables share a row callback in which row 0 is the header and row r the place
// of rank r. The answer's over_terrain and by_length decide whether a hop shows link figures or
// only its distance and whether that is within reach. Header and rows must judge those flags
// alike, or the values no longer stand under their names.
std::string horizon_json(double miles, double reach) {
    return "{\"distance_miles\": " + miles_text(miles) + ", \"reach_miles\": " + miles_text(reach) +
           ", \"status\": \"" + (miles <= reach ? "ok" : "out_of_reach") + "\"}";
}

std::string grid_of(lat_lon at) { return grid_square_of(static_cast<float>(at.lat), static_cast<float>(at.lon)).text; }

void relay_json(const relay_answer& answer, FILE* out) {
    fputs(("{\"a\": " + json_string(answer.a.name) + ", \"b\": " + json_string(answer.b.name) +
           ", \"height_ft\": " + std::to_string(answer.height_ft) + ", \"distance_miles\": " + miles_text(answer.miles) +
           ", \"grid_m\": " + fixed(answer.grid_m, 0) + ", \"candidates\": " + std::to_string(answer.candidates.size()) +
           ", \"relays\": [")
              .c_str(),
          out);
    // Either way of judging gives a hop its link figures, but the ground's height needs the DEM
    // itself, so by length ground_ft stays null.
    bool dem = answer.over_terrain, figures = dem || answer.by_length;
    for (size_t n = 0; n < answer.best.size(); ++n) {
        const relay_place& p = answer.best[n];
        const relay_candidate& c = answer.candidates[p.candidate];
        char head[96];
        snprintf(head, sizeof head, "{\"lat\": %.4f, \"lon\": %.4f, \"grid\": ", c.at.lat, c.at.lon);
        // The separator goes before every place but the first, so no comma trails the last. By the
        // horizons a hop's reach is the end's plus the relay's: 20 and 30 miles give 50, and a hop
        // of exactly 50 is still ok.
        std::string json =
            std::string(n ? ",\n  " : "\n  ") + head + json_string(grid_of(c.at)) + ", \"ground_ft\": " +
            (dem ? fixed(feet_of(c.ground_m), 1) : std::string("null")) + ", \"to_a\": " +
            (figures ? terrain_json(p.to_a, true) : horizon_json(p.to_a_miles, answer.reach_a + answer.relay_reach)) +
            ", \"to_b\": " +
            (figures ? terrain_json(p.to_b, true) : horizon_json(p.to_b_miles, answer.reach_b + answer.relay_reach)) +
            "}";
        fputs(json.c_str(), out);
    }
    // With no places the array closes at once, as []; otherwise the bracket gets a line of its
    // own.
    fputs(answer.best.empty() ? "]}\n" : "\n]}\n", out);
}

// The columns of a hop in the text.
const char* const hop_text_names[] = {"VERDICT", "MARGIN DB", "LOSS DB", "CLEARANCE"};

// Must give as many names, in the same order, as place_cells gives values. With figures that is 5
// + 2 * 27 = 59 columns in CSV and 5 + 2 * 4 = 13 in text; without them it is 5 + 4 = 9 in both.
void head_cells(bool figures, bool csv, std::vector<std::string>& cells) {
    if (csv) {
        cells = {"rank", "lat", "lon", "grid", "ground_ft"};
        if (figures) {
            // The prefix keeps the names unique, as both hops use the same list: margin_db becomes
            // to_a_margin_db and to_b_margin_db.
            for (const char* end : {"to_a_", "to_b_"})
                for (const std::string& name : terrain_csv_names()) cells.push_back(end + name);
        } else {
            cells.insert(cells.end(), {"to_a_distance_miles", "to_a_status", "to_b_distance_miles", "to_b_status"});
        }
        return;
    }
    cells = {"RANK", "LAT", "LON", "GRID", "GROUND FT"};
    if (figures) {
        for (const char* end : {"A ", "B "})
            for (const char* name : hop_text_names) cells.push_back(std::string(end) + name);
    } else {
        cells.insert(cells.end(), {"A MILES", "A STATUS", "B MILES", "B STATUS"});
    }
}

// rank runs from 1 to best.size(); a 0 would wrap the index below, and is the header's row in the
// callback.
void place_cells(const relay_answer& answer, size_t rank, bool csv, std::vector<std::string>& cells) {
    bool dem = answer.over_terrain, figures = dem || answer.by_length;
    const relay_place& p = answer.best[rank - 1];
    const relay_candidate& c = answer.candidates[p.candidate];
    // The assignment drops whatever the vector held, and the branches below append to it. Without
    // a DEM the ground is an empty cell, not a missing one, so the later columns keep their
    // places.
    cells = {std::to_string(rank), fixed(c.at.lat, 4), fixed(c.at.lon, 4), grid_of(c.at),
             dem ? fixed(feet_of(c.ground_m), csv ? 1 : 0) : ""};
    if (!figures) {
        bool a_ok = within_reach(p.to_a_miles, answer.reach_a, answer.relay_reach);
        bool b_ok = within_reach(p.to_b_miles, answer.reach_b, answer.relay_reach);
        cells.insert(cells.end(), {miles_text(p.to_a_miles), a_ok ? "ok" : "out_of_reach", miles_text(p.to_b_miles),
                                   b_ok ? "ok" : "out_of_reach"});
    } else if (csv) {
        terrain_cells(p.to_a, true, cells);
        terrain_cells(p.to_b, true, cells);
    } else {
        // Four values a hop, in the order of hop_text_names; a change there needs the same change
        // here.
        for (const terrain_link* l : {&p.to_a, &p.to_b}) {
            const link_figures& f = l->figures;
            cells.push_back(link_verdict_name(f.verdict));
            cells.push_back(fixed(f.margin_db, 1));
            cells.push_back(fixed(f.path_loss_db, 1));
            cells.push_back(dem ? verdict_name(f.clearance_verdict) : "-");
        }
    }
}

}  // namespace

// A format other than json and csv gives the text table. The settings are used for its heading
// alone.
void write_relay(const relay_answer& answer, const terrain_settings& settings, const std::string& format, FILE* out) {
    if (format == "json") {
        relay_json(answer, out);
        return;
    }
    bool csv = format == "csv";
    // Row numbers and ranks coincide because the header takes row 0: three places make four rows,
    // and row 3 reads best[2].
    table_rows row = [&](size_t r, std::vector<std::string>& cells) {
        if (r == 0)
            head_cells(answer.over_terrain || answer.by_length, csv, cells);
        else
            place_cells(answer, r, csv, cells);
    };
    if (csv) {
        print_csv(out, answer.best.size() + 1, row);
        return;
    }
    // The terrain is asked first, so it names the method even if by_length is set too.
    std::string how = answer.over_terrain ? "over the terrain by " + model_text(settings, false)
                      : answer.by_length  ? "by " + model_text(settings, true)
                                          : std::string("by the radio horizons");
    fprintf(out,
            "Relays between %s and %s (%s miles), antenna %d ft, %s, %zu candidates on a grid of %.0f m, by the "
            "weaker hop's margin:\n",
            answer.a.name.c_str(), answer.b.name.c_str(), miles_text(answer.miles).c_str(), answer.height_ft,
            how.c_str(), answer.candidates.size(), answer.grid_m);
    print_columns(out, answer.best.size() + 1, row);
}
