// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/profile_form.h"

#include <cmath>

#include "forms/output.h"
#include "forms/terrain_cells.h"

namespace {

// A sample's miles from A, its ground, the line of sight, the zone's radius and the
// bulge there, in feet.
void point_cells(const profile_answer& answer, size_t i, std::vector<std::string>& cells) {
    const path_profile& profile = answer.profile;
    // The last sample's distance is the path's whole length, so there must be at least one sample.
    // At 2500 m of 10000 m the zone and the bulge are worked out from 2500 and 7500; at either end
    // one of the two parts is 0.
    double d = profile.distance_m.back(), d1 = profile.distance_m[i];
    // The cells are appended, so that a CSV row can put its own cells first. Their order is relied
    // on by the headings of the CSV and text forms and by the indices 0 to 4 in profile_json.
    cells.push_back(fixed(d1 / metres_per_mile, 3));
    cells.push_back(fixed(feet_of(profile.ground_m[i]), 1));
    cells.push_back(fixed(feet_of(line_of_sight_m(profile, i)), 1));
    cells.push_back(fixed(feet_of(fresnel_radius_m(d1, d - d1, answer.frequency_mhz)), 1));
    cells.push_back(fixed(feet_of(earth_bulge_m(d1, d - d1, profile.k)), 1));
}

// Builds the link's figures as one string that ends inside the open "points" array, then writes
// the samples one at a time and closes both array and object at the end. The figures go in
// unquoted, as numbers; the names pass through json_string, which quotes and escapes them.
void profile_json(const profile_answer& answer, FILE* out) {
    const terrain_link& link = answer.link;
    std::string json = "{\"a\": " + json_string(answer.a.name) + ", \"b\": " + json_string(answer.b.name) +
                       ", \"distance_miles\": " + miles_text(link.distance_miles) +
                       ", \"height_a_ft\": " + std::to_string(answer.a.height_ft) +
                       ", \"height_b_ft\": " + std::to_string(answer.b.height_ft) +
                       ", \"ground_a_ft\": " + fixed(link.ground_a_ft, 1) + ", \"ground_b_ft\": " + fixed(link.ground_b_ft, 1) +
                       ", \"frequency_mhz\": " + fixed(answer.frequency_mhz, 4) + ", \"k\": " + fixed(answer.profile.k, 4) +
                       ",\n\"terrain\": " + terrain_json(link, true) + ",\n\"points\": [";
    fputs(json.c_str(), out);
    std::vector<std::string> cells;
    for (size_t i = 0; i < answer.profile.distance_m.size(); ++i) {
        cells.clear();
        point_cells(answer, i, cells);
        // The comma stands before each point but the first, so none trails after the last one.
        fprintf(out, "%s\n  {\"miles\": %s, \"ground_ft\": %s, \"los_ft\": %s, \"fresnel_ft\": %s, \"bulge_ft\": %s}",
                i ? "," : "", cells[0].c_str(), cells[1].c_str(), cells[2].c_str(), cells[3].c_str(), cells[4].c_str());
    }
    fputs("\n]}\n", out);
}

void profile_csv(const profile_answer& answer, FILE* out) {
    // One table: a row for the link, then a row for each point.
    std::vector<std::string> names = terrain_csv_names();
    // Two rows come before the points, so row r holds sample r - 2: 100 samples make 102 rows, and
    // row 101 is sample 99. Each kind of row has to fill 7 cells, one for each terrain name, and 5
    // for the point, or its values slip under the wrong headings.
    print_csv(out, answer.profile.distance_m.size() + 2, [&](size_t r, std::vector<std::string>& cells) {
        if (r == 0) {
            cells = {"row", "a", "b", "distance_miles", "height_a_ft", "height_b_ft", "frequency_mhz"};
            cells.insert(cells.end(), names.begin(), names.end());
            cells.insert(cells.end(), {"miles", "ground_ft", "los_ft", "fresnel_ft", "bulge_ft"});
        } else if (r == 1) {
            cells = {"link",
                     answer.a.name,
                     answer.b.name,
                     miles_text(answer.link.distance_miles),
                     std::to_string(answer.a.height_ft),
                     std::to_string(answer.b.height_ft),
                     fixed(answer.frequency_mhz, 4)};
            // Has to add as many cells as terrain_csv_names gives names, since the headings come
            // from there.
            terrain_cells(answer.link, true, cells);
            // The link's row leaves the five point columns empty.
            cells.insert(cells.end(), 5, "");
        } else {
            cells = {"point"};
            // Blanks for a to frequency_mhz (6) and for the terrain columns, so that the point's
            // figures land under "miles" and what follows it.
            cells.insert(cells.end(), 6 + names.size(), "");
            point_cells(answer, r - 2, cells);
        }
    });
}

// Prints the link's summary a line at a time, with one line more when the ITM model was used, then
// the samples as an aligned table. The texts made by fixed and miles_text are temporaries, which
// live until their fprintf call ends; their c_str() must not be kept beyond it.
void profile_text(const profile_answer& answer, const terrain_settings& settings, FILE* out) {
    const terrain_link& link = answer.link;
    const link_figures& f = link.figures;
    const char *a = answer.a.name.c_str(), *b = answer.b.name.c_str();
    bool itm = f.model == model_itm;
    fprintf(out, "%s to %s: %s miles at %s MHz, antennas %d ft and %d ft on ground of %s ft and %s ft\n", a, b,
            miles_text(link.distance_miles).c_str(), fixed(answer.frequency_mhz, 4).c_str(), answer.a.height_ft,
            answer.b.height_ft, fixed(link.ground_a_ft, 0).c_str(), fixed(link.ground_b_ft, 0).c_str());
    // diffraction_db holds the loss beyond free space under either model; only the word printed
    // for it changes with the model.
    fprintf(out, "%s: margin %s dB (fade margin %s dB); path loss %s dB (free space %s dB, %s %s dB) by %s\n",
            link_verdict_name(f.verdict), fixed(f.margin_db, 1).c_str(), fixed(settings.budget.fade_margin_db, 1).c_str(),
            fixed(f.path_loss_db, 1).c_str(), fixed(f.free_space_db, 1).c_str(), itm ? "attenuation" : "diffraction",
            fixed(f.diffraction_db, 1).c_str(), model_text(settings, false).c_str());
    if (itm) {
        // In each pair index 0 is A's end and index 1 is B's. Angles are printed in thousandths of
        // a radian: 0.0052 shows as 5.20 mrad.
        const itm_figures& m = f.itm;
        fprintf(out,
                "ITM: %s, reference attenuation %s dB, delta h %s m; horizons %s miles from %s at %s mrad and %s "
                "miles from %s at %s mrad; effective heights %s m and %s m\n",
                itm_mode_name(m.mode), fixed(m.reference_db, 1).c_str(), fixed(m.delta_h_m, 1).c_str(),
                miles_text(m.horizon_m[0] / metres_per_mile).c_str(), a, fixed(m.horizon_angle_rad[0] * 1000, 2).c_str(),
                miles_text(m.horizon_m[1] / metres_per_mile).c_str(), b, fixed(m.horizon_angle_rad[1] * 1000, 2).c_str(),
                fixed(m.effective_m[0], 1).c_str(), fixed(m.effective_m[1], 1).c_str());
    }
    // The ratio can be NaN, which is printed as "-" rather than as a number.
    fprintf(out, "clearance %s: ratio %s; worst point %.4f,%.4f, %s miles from %s, ground %s ft, clearance %s ft\n",
            verdict_name(f.clearance_verdict), std::isnan(f.clearance.ratio) ? "-" : fixed(f.clearance.ratio, 3).c_str(),
            link.worst_at.lat, link.worst_at.lon, miles_text(link.worst_miles).c_str(), a,
            fixed(link.worst_ground_ft, 0).c_str(), fixed(link.worst_clearance_ft, 0).c_str());
    // The names cross over on purpose: the first height is the one needed at B while A's antenna
    // is kept, the second the one at A while B's is kept.
    fprintf(out, "clear with %s at %s (%s kept), or %s at %s (%s kept); %d samples, %d voids\n",
            clear_height_text(f.clear_height_b_ft, false).c_str(), b, a, clear_height_text(f.clear_height_a_ft, false).c_str(),
            a, b, link.samples, link.void_samples);
    // Row 0 is the headings, so row r holds sample r - 1. The headings are measured like any other
    // row, which keeps a column at least as wide as its title.
    print_columns(out, answer.profile.distance_m.size() + 1, [&](size_t r, std::vector<std::string>& cells) {
        if (r == 0) {
            cells = {"MILES", "GROUND", "LOS", "FRESNEL", "BULGE"};
            return;
        }
        point_cells(answer, r - 1, cells);
    });
}

}  // namespace

// Any format other than "json" and "csv", an empty one included, gives the text form, the only one
// that uses settings.
void write_profile(const profile_answer& answer, const terrain_settings& settings, const std::string& format,
                   FILE* out) {
    if (format == "json")
        profile_json(answer, out);
    else if (format == "csv")
        profile_csv(answer, out);
    else
        profile_text(answer, settings, out);
}
