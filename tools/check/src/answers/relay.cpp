// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/relay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
// A grid coarser than the DEM scores its candidates first over profiles in steps of a
// quarter of its spacing, then judges this many of the best again at the DEM's spacing,
// and ranks those by their own figures.
const double first_look_step = 0.25;
const size_t judged_again = 1000;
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
    answer.side = along + 1;
    answer.candidates.reserve(static_cast<size_t>(along + 1) * (across + 1));
    for (int i = 0; i <= along; ++i)
        for (int j = 0; j <= across; ++j) {
            relay_candidate c;
            c.at = beside_great_circle(a, b, static_cast<double>(i) / along, (j - across / 2.0) * length / across);
            answer.candidates.push_back(c);
        }
}

void score(relay_candidate& c, double margin_a, double margin_b) {
    c.judged = true;
    c.weaker = static_cast<float>(std::min(margin_a, margin_b));
    c.stronger = static_cast<float>(std::max(margin_a, margin_b));
}

// The distance along the Hilbert curve that fills a square of side 2^bits to the point
// (x, y): points near on the curve are near on the grid.
uint64_t hilbert_index(unsigned bits, uint32_t x, uint32_t y) {
    uint64_t d = 0;
    for (uint32_t s = 1u << (bits - 1); s > 0; s /= 2) {
        uint32_t rx = (x & s) > 0, ry = (y & s) > 0;
        d += static_cast<uint64_t>(s) * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = s - 1 - x;
                y = s - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

// The candidates in the order of the Hilbert curve over the grid, so that the threads,
// which take them in turn, judge neighbouring places at once: their profiles cross the
// same blocks of the DEM, which its cache then holds.
std::vector<size_t> curve_order(const relay_answer& answer) {
    size_t side = static_cast<size_t>(answer.side);
    unsigned bits = 1;
    while ((size_t{1} << bits) < side) ++bits;
    std::vector<std::pair<uint64_t, size_t>> keyed(answer.candidates.size());
    for (size_t k = 0; k < keyed.size(); ++k)
        keyed[k] = {hilbert_index(bits, static_cast<uint32_t>(k / side), static_cast<uint32_t>(k % side)), k};
    std::sort(keyed.begin(), keyed.end());
    std::vector<size_t> order(keyed.size());
    for (size_t k = 0; k < keyed.size(); ++k) order[k] = keyed[k].second;
    return order;
}

void score_candidates(const dem_set* dem, const terrain_settings& settings, double mhz, relay_answer& answer,
                      FILE* progress) {
    path_end end_a{answer.a.at, static_cast<double>(answer.a.height_ft)};
    path_end end_b{answer.b.at, static_cast<double>(answer.b.height_ft)};
    if (!dem) {
        for (relay_candidate& c : answer.candidates) {
            path_end relay{c.at, static_cast<double>(answer.height_ft)};
            if (answer.by_length)
                score(c, link_by_length(end_a, relay, mhz, settings).figures.margin_db,
                      link_by_length(relay, end_b, mhz, settings).figures.margin_db);
            else
                score(c, answer.reach_a + answer.relay_reach - great_circle_miles(answer.a.at, c.at),
                      answer.reach_b + answer.relay_reach - great_circle_miles(c.at, answer.b.at));
        }
        return;
    }
    progress_line line = start_progress("Judging " + std::to_string(answer.candidates.size()) + " places for a relay",
                                        static_cast<long long>(answer.candidates.size()), progress, false);
    // The first look, over coarser profiles when the grid is coarser than the DEM.
    terrain_settings first = settings;
    if (answer.coarser > 1) first.sample_step_m = answer.grid_m * first_look_step;
    auto judge = [&](relay_candidate& c, dem_cursor& cursor, const terrain_settings& how) {
        path_end relay{c.at, static_cast<double>(answer.height_ft)};
        terrain_link to_a = judge_link(cursor, end_a, relay, mhz, how, detail_clearance);
        if (!judged(to_a)) return;
        terrain_link to_b = judge_link(cursor, relay, end_b, mhz, how, detail_clearance);
        if (judged(to_b)) score(c, to_a.figures.margin_db, to_b.figures.margin_db);
    };
    std::vector<size_t> curve = curve_order(answer);
    for_each_path(*dem, answer.candidates.size(), [&](size_t n, dem_cursor& cursor) {
        if (n % progress_batch == 0)
            add_progress(line, static_cast<long long>(std::min(progress_batch, answer.candidates.size() - n)));
        relay_candidate& c = answer.candidates[curve[n]];
        double ground;
        if (!dem_ground(cursor, c.at, ground)) return;
        c.ground_m = static_cast<float>(ground);
        judge(c, cursor, first);
        c.exact = first.sample_step_m == 0;
    });
    end_progress(line);
    if (first.sample_step_m == 0) return;
    std::vector<size_t> order;
    for (size_t k = 0; k < answer.candidates.size(); ++k)
        if (answer.candidates[k].judged) order.push_back(k);
    size_t again = std::min(order.size(), judged_again);
    std::partial_sort(order.begin(), order.begin() + static_cast<long>(again), order.end(), [&](size_t x, size_t y) {
        return ranks_before(answer.candidates[x], answer.candidates[y]);
    });
    for_each_path(*dem, again, [&](size_t i, dem_cursor& cursor) {
        relay_candidate& c = answer.candidates[order[i]];
        c.judged = false;
        judge(c, cursor, settings);
        c.exact = true;
    });
}

// The best count places at least a mile apart, best first, with the heights that
// would clear their links.
void choose_places(const dem_set* dem, const terrain_settings& settings, double mhz, int count, relay_answer& answer) {
    const std::vector<relay_candidate>& candidates = answer.candidates;
    std::vector<size_t> order(candidates.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return ranks_before(candidates[x], candidates[y]); });
    for (size_t k : order) {
        if (static_cast<int>(answer.best.size()) >= count || !candidates[k].judged || !candidates[k].exact) break;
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
            p.to_a = judge_link(cursor, end_a, relay, mhz, settings, detail_clear_heights);
            p.to_b = judge_link(cursor, relay, end_b, mhz, settings, detail_clear_heights);
        } else if (answer.by_length) {
            p.to_a = link_by_length(end_a, relay, mhz, settings);
            p.to_b = link_by_length(relay, end_b, mhz, settings);
        }
        p.to_a_miles = great_circle_miles(answer.a.at, c.at);
        p.to_b_miles = great_circle_miles(c.at, answer.b.at);
    }
}

}  // namespace

bool ranks_before(const relay_candidate& p, const relay_candidate& q) {
    if (p.judged != q.judged) return p.judged;
    if (p.exact != q.exact) return p.exact;
    return p.weaker != q.weaker ? p.weaker > q.weaker : p.stronger > q.stronger;
}

bool answer_relay(const server_set& set, bool have_config, const dem_set* dem, bool by_length,
                  const terrain_settings& settings, const std::string& a, const std::string& b, int height_ft, int count,
                  relay_answer& answer, std::string& error, FILE* progress) {
    if (!find_site(set, have_config, a, answer.a, error) || !find_site(set, have_config, b, answer.b, error)) return false;
    if (dem && !sites_on_dem(*dem, answer.a, answer.b, error)) return false;
    answer.height_ft = height_ft;
    answer.over_terrain = dem != nullptr;
    answer.by_length = !dem && by_length;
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
