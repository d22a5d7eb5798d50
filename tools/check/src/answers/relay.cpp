// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/relay.h"

#include <algorithm>
#include <cmath>

#include "answers/profile.h"
#include "answers/terrain_paths.h"
#include "files/server_record.h"
#include "platform/progress.h"
#include "radio/for_each_path.h"
#include "radio/great_circle.h"

namespace {

// The grid is made coarser than the DEM only as far as keeps the profiles of all its
// candidates within this many samples, about two seconds on this machine's cores.
const double sample_budget = 4e8;
// Nor more candidates than this, whatever their paths.
const double candidate_limit = 250000;
// The grid without a DEM (or where the middle of the path has none).
const double horizon_degrees = 3.0 / 3600;
const double apart_miles = 1;
// The candidates judged between two steps of the progress line.
const size_t progress_batch = 256;

// The grid: at the DEM's spacing at the middle of the path (3" without a DEM),
// coarser as the budget needs. The two profiles of a candidate are about 1.2 times
// the path long on average, sampled as every profile is (no coarser than 3"),
// whatever the grid.
void lay_grid(const dem_set* dem, relay_answer& answer) {
    lat_lon a = answer.a.at, b = answer.b.at;
    double length = answer.miles * metres_per_mile;
    lat_lon middle = great_circle_point(a, b, 0.5);
    double spacing_deg = dem ? dem_spacing_degrees(*dem, middle) : 0;
    if (!(spacing_deg > 0)) spacing_deg = dem ? dem_spacing_degrees(*dem, a) : 0;
    if (!(spacing_deg > 0)) spacing_deg = horizon_degrees;
    double spacing = std::max(spacing_deg * M_PI / 180 * earth_radius_m, 1.0);
    double step = std::max(std::min(spacing_deg, horizon_degrees) * M_PI / 180 * earth_radius_m, 1.0);
    double grid_cells = std::pow(length / spacing + 1, 2);
    double samples = dem ? grid_cells * 1.2 * length / step : 0;
    answer.coarser = std::max({1.0, std::sqrt(samples / sample_budget), std::sqrt(grid_cells / candidate_limit)});
    answer.grid_m = spacing * answer.coarser;
    int along = std::max(1, static_cast<int>(length / answer.grid_m)), across = along;
    answer.candidates.reserve(static_cast<size_t>(along + 1) * (across + 1));
    for (int i = 0; i <= along; ++i)
        for (int j = 0; j <= across; ++j) {
            relay_candidate c;
            c.at = beside_great_circle(a, b, static_cast<double>(i) / along, (j - across / 2.0) * length / across);
            answer.candidates.push_back(c);
        }
}

// The weaker of two links: the worse verdict, then the smaller margin.
void score(relay_candidate& c, const terrain_link& to_a, const terrain_link& to_b) {
    int ra = to_a.figures.verdict, rb = to_b.figures.verdict;
    c.rank = std::max(ra, rb);
    double ma = ra == verdict_no_terrain ? -INFINITY : to_a.figures.margin_db;
    double mb = rb == verdict_no_terrain ? -INFINITY : to_b.figures.margin_db;
    c.score_margin = static_cast<float>(std::min(ma, mb));
}

void score_candidates(const dem_set* dem, const terrain_settings& settings, double mhz, relay_answer& answer,
                      FILE* progress) {
    path_end end_a{answer.a.at, static_cast<double>(answer.a.height_ft)};
    path_end end_b{answer.b.at, static_cast<double>(answer.b.height_ft)};
    if (!dem) {
        for (relay_candidate& c : answer.candidates) {
            double slack_a = answer.reach_a + answer.relay_reach - great_circle_miles(answer.a.at, c.at);
            double slack_b = answer.reach_b + answer.relay_reach - great_circle_miles(c.at, answer.b.at);
            c.rank = slack_a >= 0 && slack_b >= 0 ? 0 : 2;
            c.score_margin = static_cast<float>(std::min(slack_a, slack_b));
        }
        return;
    }
    progress_line line = start_progress("Judging " + std::to_string(answer.candidates.size()) + " places for a relay",
                                        static_cast<long long>(answer.candidates.size()), progress, false);
    for_each_path(*dem, answer.candidates.size(), [&](size_t k, dem_cursor& cursor) {
        if (k % progress_batch == 0) add_progress(line, static_cast<long long>(std::min(progress_batch, answer.candidates.size() - k)));
        relay_candidate& c = answer.candidates[k];
        double ground;
        if (!dem_ground(cursor, c.at, ground)) return;
        c.ground_m = static_cast<float>(ground);
        path_end relay{c.at, static_cast<double>(answer.height_ft)};
        score(c, judge_link(cursor, end_a, relay, mhz, settings, false), judge_link(cursor, relay, end_b, mhz, settings, false));
    });
    end_progress(line);
}

// The best count places at least a mile apart, best first, with the heights that
// would clear their links.
void choose_places(const dem_set* dem, const terrain_settings& settings, double mhz, int count, relay_answer& answer) {
    const std::vector<relay_candidate>& candidates = answer.candidates;
    std::vector<size_t> order(candidates.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        const relay_candidate &p = candidates[x], &q = candidates[y];
        return p.rank != q.rank ? p.rank < q.rank : p.score_margin > q.score_margin;
    });
    for (size_t k : order) {
        if (static_cast<int>(answer.best.size()) >= count || candidates[k].rank == 3) break;
        bool apart = true;
        for (const relay_place& p : answer.best)
            apart = apart && great_circle_miles(candidates[k].at, candidates[p.candidate].at) >= apart_miles;
        if (apart) answer.best.push_back({k, {}, {}});
    }
    path_end end_a{answer.a.at, static_cast<double>(answer.a.height_ft)};
    path_end end_b{answer.b.at, static_cast<double>(answer.b.height_ft)};
    dem_set no_dem;
    dem_cursor cursor(dem ? *dem : no_dem);
    for (relay_place& p : answer.best) {
        const relay_candidate& c = candidates[p.candidate];
        path_end relay{c.at, static_cast<double>(answer.height_ft)};
        if (dem) {
            p.to_a = judge_link(cursor, end_a, relay, mhz, settings, true);
            p.to_b = judge_link(cursor, relay, end_b, mhz, settings, true);
        }
        p.to_a_miles = great_circle_miles(answer.a.at, c.at);
        p.to_b_miles = great_circle_miles(c.at, answer.b.at);
    }
}

}  // namespace

bool answer_relay(const server_set& set, bool have_config, const dem_set* dem, const terrain_settings& settings,
                  const std::string& a, const std::string& b, int height_ft, int count, relay_answer& answer,
                  std::string& error, FILE* progress) {
    if (!find_site(set, have_config, a, answer.a, error) || !find_site(set, have_config, b, answer.b, error)) return false;
    if (dem && !sites_on_dem(*dem, answer.a, answer.b, error)) return false;
    answer.height_ft = height_ft;
    answer.over_terrain = dem != nullptr;
    answer.miles = great_circle_miles(answer.a.at, answer.b.at);
    answer.relay_reach = radio_horizon(height_ft);
    answer.reach_a = radio_horizon(answer.a.height_ft);
    answer.reach_b = radio_horizon(answer.b.height_ft);
    double mhz = path_frequency_mhz(settings, answer.a.channel_hz, answer.b.channel_hz);
    lay_grid(dem, answer);
    score_candidates(dem, settings, mhz, answer, progress);
    choose_places(dem, settings, mhz, count, answer);
    return true;
}
