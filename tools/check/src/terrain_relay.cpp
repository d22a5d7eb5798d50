// SPDX-License-Identifier: GPL-3.0-or-later
// relay A B: the best places for one relay between two sites, on a grid over the area
// around the path, each scored by the weaker of its two links.
#include <algorithm>
#include <cmath>

#include "check.h"
#include "output.h"
#include "pairs.h"
#include "radio/for_each_path.h"
#include "radio/great_circle.h"
#include "terrain_answers.h"
#include "terrain_output.h"
#include "terrain_picture.h"

namespace {

// The grid is made coarser than the DEM only as far as keeps the profiles of all its
// candidates within this many samples, about two seconds on this machine's cores.
const double sample_budget = 4e8;
// Nor more candidates than this, whatever their paths.
const double candidate_limit = 250000;
// The grid without a DEM (or where the middle of the path has none).
const double horizon_degrees = 3.0 / 3600;
const double apart_miles = 1;

// A place on the grid and its score; the links themselves are kept for the places
// chosen only, as a grid may have a quarter of a million candidates.
struct candidate {
    lat_lon at;
    float ground_m = NAN;
    int rank = 3;  // of the weaker link: 0 clear .. 3 no terrain
    float score_margin = -INFINITY;
};

// The weaker of two links: the worse verdict, then the smaller margin.
void score(candidate& c, const terrain_link& to_a, const terrain_link& to_b) {
    int ra = to_a.figures.verdict, rb = to_b.figures.verdict;
    c.rank = std::max(ra, rb);
    double ma = ra == verdict_no_terrain ? -INFINITY : to_a.figures.margin_db;
    double mb = rb == verdict_no_terrain ? -INFINITY : to_b.figures.margin_db;
    c.score_margin = static_cast<float>(std::min(ma, mb));
}

// A chosen place: its links, A to the relay and the relay to B.
struct chosen_place {
    size_t candidate;
    terrain_link to_a, to_b;
    double to_a_miles = 0, to_b_miles = 0;  // without a DEM
};

std::string horizon_json(double miles, double reach) {
    return "{\"distance_miles\": " + miles_text(miles) + ", \"reach_miles\": " + miles_text(reach) +
           ", \"status\": \"" + (miles <= reach ? "ok" : "out_of_reach") + "\"}";
}

}  // namespace

int relay_answer(const terrain_run& run, int height_ft, const std::string& png) {
    const terrain_options& options = *run.options;
    terrain_site a, b;
    std::string error;
    if (!find_site(run, options.a, a, error) || !find_site(run, options.b, b, error)) {
        fprintf(run.err, "packetplan-check: %s\n", error.c_str());
        return status_bad;
    }
    const dem_set* dem = run.dem;
    if (dem) {
        dem_cursor cursor(*dem);
        for (const terrain_site* site : {&a, &b}) {
            double h;
            dem_answer answer = dem_height(cursor, site->at, h);
            if (answer == dem_uncovered || answer == dem_void) {
                fprintf(run.err, "packetplan-check: the site %s (%.4f,%.4f) lies outside every DEM\n",
                        site->name.c_str(), site->at.lat, site->at.lon);
                return status_bad;
            }
        }
    }
    double miles = great_circle_miles(a.at, b.at);
    double length = miles * metres_per_mile;
    double mhz = path_frequency_mhz(options, a.channel_hz, b.channel_hz);
    // The grid: at the DEM's spacing at the middle of the path (3" without a DEM),
    // coarser as the budget needs. The two profiles of a candidate are about 1.2 times
    // the path long on average, sampled as every profile is (no coarser than 3"),
    // whatever the grid.
    lat_lon middle = great_circle_point(a.at, b.at, 0.5);
    double spacing_deg = dem ? dem_spacing_degrees(*dem, middle) : 0;
    if (!(spacing_deg > 0)) spacing_deg = dem ? dem_spacing_degrees(*dem, a.at) : 0;
    if (!(spacing_deg > 0)) spacing_deg = horizon_degrees;
    double spacing = std::max(spacing_deg * M_PI / 180 * earth_radius_m, 1.0);
    double step = std::max(std::min(spacing_deg, horizon_degrees) * M_PI / 180 * earth_radius_m, 1.0);
    double grid_cells = std::pow(length / spacing + 1, 2);
    double samples = dem ? grid_cells * 1.2 * length / step : 0;
    double coarser = std::max({1.0, std::sqrt(samples / sample_budget), std::sqrt(grid_cells / candidate_limit)});
    double grid = spacing * coarser;
    int along = std::max(1, static_cast<int>(length / grid)), across = along;
    std::vector<candidate> candidates;
    candidates.reserve(static_cast<size_t>(along + 1) * (across + 1));
    for (int i = 0; i <= along; ++i)
        for (int j = 0; j <= across; ++j) {
            candidate c;
            c.at =
                beside_great_circle(a.at, b.at, static_cast<double>(i) / along, (j - across / 2.0) * length / across);
            candidates.push_back(c);
        }
    if (run.err && coarser > 1.0001)
        fprintf(run.err, "packetplan-check: relay: a grid of %.0f m, %.1f times %s, to stay within the time\n", grid,
                coarser, dem ? "the DEM's spacing" : "3\"");
    path_end end_a{a.at, static_cast<double>(a.height_ft)}, end_b{b.at, static_cast<double>(b.height_ft)};
    double relay_reach = radio_horizon(height_ft), reach_a = radio_horizon(a.height_ft),
           reach_b = radio_horizon(b.height_ft);
    if (dem) {
        for_each_path(*dem, candidates.size(), [&](size_t k, dem_cursor& cursor) {
            candidate& c = candidates[k];
            double ground;
            dem_answer answer = dem_height(cursor, c.at, ground);
            if (answer == dem_uncovered || answer == dem_void) return;
            c.ground_m = static_cast<float>(ground);
            path_end relay{c.at, static_cast<double>(height_ft)};
            score(c, judge_link(cursor, end_a, relay, mhz, options.settings, false),
                  judge_link(cursor, relay, end_b, mhz, options.settings, false));
        });
    } else {
        for (candidate& c : candidates) {
            double slack_a = reach_a + relay_reach - great_circle_miles(a.at, c.at);
            double slack_b = reach_b + relay_reach - great_circle_miles(c.at, b.at);
            c.rank = slack_a >= 0 && slack_b >= 0 ? 0 : 2;
            c.score_margin = static_cast<float>(std::min(slack_a, slack_b));
        }
    }
    std::vector<size_t> order(candidates.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        const candidate &p = candidates[x], &q = candidates[y];
        return p.rank != q.rank ? p.rank < q.rank : p.score_margin > q.score_margin;
    });
    std::vector<chosen_place> best;
    for (size_t k : order) {
        if (static_cast<int>(best.size()) >= options.count || candidates[k].rank == 3) break;
        bool apart = true;
        for (const chosen_place& p : best)
            apart = apart && great_circle_miles(candidates[k].at, candidates[p.candidate].at) >= apart_miles;
        if (apart) best.push_back({k, {}, {}});
    }
    // The places chosen, with the heights that would clear their links.
    dem_set no_dem;
    dem_cursor cursor(dem ? *dem : no_dem);
    for (chosen_place& p : best) {
        const candidate& c = candidates[p.candidate];
        path_end relay{c.at, static_cast<double>(height_ft)};
        if (dem) {
            p.to_a = judge_link(cursor, end_a, relay, mhz, options.settings, true);
            p.to_b = judge_link(cursor, relay, end_b, mhz, options.settings, true);
        }
        p.to_a_miles = great_circle_miles(a.at, c.at);
        p.to_b_miles = great_circle_miles(c.at, b.at);
    }
    if (!png.empty()) {
        std::vector<relay_mark> marks;
        marks.reserve(candidates.size());
        for (const candidate& c : candidates) marks.push_back({c.at, c.rank, c.score_margin});
        std::vector<lat_lon> places;
        for (const chosen_place& p : best) places.push_back(candidates[p.candidate].at);
        if (!draw_relay_map(*run.set, a.at, b.at, marks, grid, places, run.have_config, png, error)) {
            fprintf(run.err, "packetplan-check: %s\n", error.c_str());
            return status_bad;
        }
    }
    FILE* out = run.out;
    std::vector<std::string> grids;
    for (const chosen_place& p : best) grids.push_back(grid_of(candidates[p.candidate].at));
    auto ground_ft = [&](const candidate& c) {
        return dem ? fixed(c.ground_m / metres_per_foot, 1) : std::string("null");
    };
    if (run.format == "json") {
        fputs(("{\"a\": " + json_string(a.name) + ", \"b\": " + json_string(b.name) +
               ", \"height_ft\": " + std::to_string(height_ft) + ", \"distance_miles\": " + miles_text(miles) +
               ", \"grid_m\": " + fixed(grid, 0) + ", \"candidates\": " + std::to_string(candidates.size()) +
               ", \"relays\": [")
                  .c_str(),
              out);
        for (size_t n = 0; n < best.size(); ++n) {
            const chosen_place& p = best[n];
            const candidate& c = candidates[p.candidate];
            char head[96];
            snprintf(head, sizeof head, "{\"lat\": %.4f, \"lon\": %.4f, \"grid\": ", c.at.lat, c.at.lon);
            std::string json = std::string(n ? ",\n  " : "\n  ") + head + json_string(grids[n]) +
                               ", \"ground_ft\": " + ground_ft(c) + ", \"to_a\": " +
                               (dem ? terrain_json(p.to_a, true) : horizon_json(p.to_a_miles, reach_a + relay_reach)) +
                               ", \"to_b\": " +
                               (dem ? terrain_json(p.to_b, true) : horizon_json(p.to_b_miles, reach_b + relay_reach)) +
                               "}";
            fputs(json.c_str(), out);
        }
        fputs(best.empty() ? "]}\n" : "\n]}\n", out);
        return status_clean;
    }
    bool csv = run.format == "csv";
    {
        table_rows row = [&](size_t r, std::vector<std::string>& cells) {
            if (r == 0 && csv) {
                cells = {"rank", "lat", "lon", "grid", "ground_ft"};
                if (dem) {
                    for (const char* end : {"to_a_", "to_b_"})
                        for (const std::string& name : terrain_csv_names()) cells.push_back(end + name);
                } else {
                    cells.insert(cells.end(),
                                 {"to_a_distance_miles", "to_a_status", "to_b_distance_miles", "to_b_status"});
                }
                return;
            }
            if (r == 0) {
                cells = {"RANK", "LAT", "LON", "GRID", "GROUND"};
                if (dem) {
                    for (const char* end : {"A ", "B "})
                        for (const char* name : {"VERDICT", "LOSS", "MARGIN"}) cells.push_back(std::string(end) + name);
                } else {
                    cells.insert(cells.end(), {"A MILES", "A STATUS", "B MILES", "B STATUS"});
                }
                return;
            }
            const chosen_place& p = best[r - 1];
            const candidate& c = candidates[p.candidate];
            cells = {std::to_string(r), fixed(c.at.lat, 4), fixed(c.at.lon, 4), grids[r - 1],
                     dem ? fixed(c.ground_m / metres_per_foot, csv ? 1 : 0) : ""};
            if (!dem) {
                cells.insert(cells.end(),
                             {miles_text(p.to_a_miles), p.to_a_miles <= reach_a + relay_reach ? "ok" : "out_of_reach",
                              miles_text(p.to_b_miles), p.to_b_miles <= reach_b + relay_reach ? "ok" : "out_of_reach"});
            } else if (csv) {
                terrain_cells(p.to_a, true, cells);
                terrain_cells(p.to_b, true, cells);
            } else {
                for (const terrain_link* l : {&p.to_a, &p.to_b}) {
                    cells.push_back(verdict_name(l->figures.verdict));
                    cells.push_back(fixed(l->figures.path_loss_db, 1));
                    cells.push_back(fixed(l->figures.margin_db, 1));
                }
            }
        };
        if (csv) {
            print_csv(out, best.size() + 1, row);
        } else {
            fprintf(out,
                    "Relays between %s and %s (%s miles), antenna %d ft, %s, %zu candidates on a grid of %.0f m:\n",
                    a.name.c_str(), b.name.c_str(), miles_text(miles).c_str(), height_ft,
                    dem ? "over the terrain" : "by the radio horizons", candidates.size(), grid);
            print_columns(out, best.size() + 1, row);
        }
    }
    return status_clean;
}
