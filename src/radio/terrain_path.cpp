// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/terrain_path.h"

#include <algorithm>
#include <cmath>

#include "radio/great_circle.h"

namespace {

// A profile's steps are the DEM's spacing, never coarser than this.
const double coarsest_step_degrees = 3.0 / 3600;

// The DEM's cells under a profile that touched voids: every cell its heights were
// interpolated from, each counted once, and the voids among them.
void count_cells(dem_cursor& cursor, const std::vector<lat_lon>& at, terrain_link& link) {
    // Neighbouring samples share DEM cells, so both lists gather cell numbers with repeats;
    // sorting then brings equal numbers together for unique to drop. Without that a cell would
    // weigh by the number of samples touching it.
    std::vector<unsigned long long> cells, voids;
    cells.reserve(4 * at.size());
    for (lat_lon position : at) {
        double h;
        dem_corners corners;
        if (dem_height(cursor, position, h, &corners) == dem_uncovered) continue;
        for (int k = 0; k < 4; ++k) {
            cells.push_back(corners.cell[k]);
            // Bit k of corners.voids marks corner k, and the shift binds before the &: a value of
            // 5 marks corners 0 and 2.
            if (corners.voids >> k & 1) voids.push_back(corners.cell[k]);
        }
    }
    for (std::vector<unsigned long long>* names : {&cells, &voids}) {
        std::sort(names->begin(), names->end());
        names->erase(std::unique(names->begin(), names->end()), names->end());
    }
    link.cells = static_cast<int>(cells.size());
    link.void_cells = static_cast<int>(voids.size());
}

}  // namespace

// The finer of the two ends' spacings sets the step, and an end whose spacing is not positive is
// ignored. With 1" at A and 3" at B the path is stepped at 1", about 31 m.
size_t profile_steps(const dem_set& dem, lat_lon a, lat_lon b) {
    double spacing = coarsest_step_degrees;
    for (lat_lon end : {a, b}) {
        double s = dem_spacing_degrees(dem, end);
        if (s > 0 && s < spacing) spacing = s;
    }
    return path_steps(great_circle_miles(a, b) * metres_per_mile, spacing * M_PI / 180 * earth_radius_m);
}

// Expects a fresh link, as its flags are not cleared here. On false, points is not set and the
// profile is left unfinished.
bool read_profile(dem_cursor& cursor, path_end a, path_end b, double frequency_mhz, double k, double max_voids_pct,
                  path_profile& profile, terrain_link& link, std::vector<lat_lon>* points, double step_m) {
    link.distance_miles = great_circle_miles(a.at, b.at);
    size_t steps = profile_steps(*cursor.dem, a.at, b.at);
    if (step_m > 0) steps = std::min(steps, path_steps(link.distance_miles * metres_per_mile, step_m));
    std::vector<lat_lon> at = great_circle_points(a.at, b.at, steps);
    double length = link.distance_miles * metres_per_mile;
    profile.distance_m.resize(steps + 1);
    profile.ground_m.resize(steps + 1);
    profile.antenna_a_m = a.antenna_ft * metres_per_foot;
    profile.antenna_b_m = b.antenna_ft * metres_per_foot;
    profile.frequency_mhz = frequency_mhz;
    profile.k = k;
    link.samples = static_cast<int>(steps + 1);
    link.void_samples = 0;
    link.max_voids_pct = max_voids_pct;
    std::vector<size_t> unfilled;
    std::vector<dem_answer> answers(steps + 1);
    dem_heights(cursor, at, profile.ground_m.data(), answers.data());
    for (size_t i = 0; i <= steps; ++i) {
        profile.distance_m[i] = length * static_cast<double>(i) / steps;
        dem_answer answer = answers[i];
        if (answer == dem_uncovered) {
            link.figures.verdict = link_no_terrain;
            link.uncovered = true;
            link.uncovered_at = at[i];
            link.uncovered_miles = profile.distance_m[i] / metres_per_mile;
            return false;
        }
        // Any answer but dem_found counts as touching a void, yet only dem_void and dem_unreadable
        // need filling; a sample with another answer keeps the height dem_heights wrote.
        if (answer != dem_found) {
            if (!link.void_samples++) link.void_first = i;
            link.void_last = i;
        }
        if (answer == dem_void || answer == dem_unreadable) unfilled.push_back(i);
    }
    if (unfilled.size() == steps + 1) {
        count_cells(cursor, at, link);
        link.figures.verdict = link_no_terrain;
        link.too_many_voids = true;
        return false;
    }
    if (link.void_samples) count_cells(cursor, at, link);
    // Multiplying out avoids a division by cells, which stays 0 in a fresh link when no void was
    // touched. At a limit of 5, 6 voids in 100 cells give 600 > 500 and are too many, while 5 are
    // not.
    link.too_many_voids = link.void_cells * 100.0 > max_voids_pct * link.cells;
    // Samples with only voids around take their height from the path's nearest
    // samples with one, on either side.
    for (size_t i : unfilled) {
        // The list was built in rising order, as binary_search needs, and samples already filled
        // stay in it, so each takes its height from the DEM's own samples only.
        size_t before = i, after = i;
        auto known = [&](size_t j) { return !std::binary_search(unfilled.begin(), unfilled.end(), j); };
        while (before > 0 && !known(before)) --before;
        while (after < steps && !known(after)) ++after;
        bool has_before = known(before), has_after = known(after);
        // Linear by distance: between 50 m of ground at distance 100 and 80 m at 400, a sample at
        // 200 has t = 1/3 and gets 60 m. With a height on one side only, that height is carried on
        // level.
        double t = has_before && has_after ? (profile.distance_m[i] - profile.distance_m[before]) /
                                                 (profile.distance_m[after] - profile.distance_m[before])
                                           : 0;
        profile.ground_m[i] = !has_before ? profile.ground_m[after]
                              : !has_after
                                  ? profile.ground_m[before]
                                  : profile.ground_m[before] + t * (profile.ground_m[after] - profile.ground_m[before]);
    }
    if (points) *points = std::move(at);
    link.ground_a_ft = feet_of(profile.ground_m.front());
    link.ground_b_ft = feet_of(profile.ground_m.back());
    return true;
}

terrain_link judge_link(dem_cursor& cursor, path_end a, path_end b, double frequency_mhz,
                        const terrain_settings& settings, link_detail detail, path_profile* kept,
                        std::vector<lat_lon>* points) {
    terrain_link link;
    path_profile own;
    path_profile& profile = kept ? *kept : own;
    std::vector<lat_lon> at;
    if (!read_profile(cursor, a, b, frequency_mhz, settings.k, settings.max_voids_pct, profile, link, &at,
                      settings.sample_step_m))
        return link;
    // This replaces the figures whole, so the verdict for too many voids has to be set after it.
    link.figures = judge_profile(profile, settings, detail);
    if (link.too_many_voids) {
        link.figures.verdict = link_no_terrain;
        link.figured_over_voids = true;
    }
    size_t w = link.figures.clearance.worst;
    // A NaN ratio means there is no worst point between the ends, so A's own position and ground
    // are reported instead.
    if (!std::isnan(link.figures.clearance.ratio)) {
        link.worst_at = at[w];
        link.worst_miles = profile.distance_m[w] / metres_per_mile;
        link.worst_ground_ft = feet_of(profile.ground_m[w]);
        link.worst_clearance_ft = feet_of(link.figures.clearance.clearance_m);
    } else {
        link.worst_at = a.at;
        link.worst_ground_ft = link.ground_a_ft;
        link.worst_clearance_ft = feet_of(link.figures.clearance.clearance_m);
    }
    // Moved last, since worst_at is read from these positions above.
    if (points) *points = std::move(at);
    return link;
}
