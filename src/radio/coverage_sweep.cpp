// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/coverage_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <tuple>
#include <unordered_set>

#include "radio/for_each_path.h"
#include "radio/great_circle.h"
#include "radio/itm_link.h"
#include "radio/loss.h"

namespace {

const double radians = M_PI / 180;
// A ray's samples are the DEM's spacing, never coarser than this.
const double coarsest_step_degrees = 3.0 / 3600;
const float no_figure = std::numeric_limits<float>::quiet_NaN();
// The samples of a ray are bounded a block at a time, and the blocks a group at a
// time, so that most of them are passed over by the bounds alone.
const size_t block = 16, group = 16 * block;

double distance_m(lat_lon a, lat_lon b) { return great_circle_miles(a, b) * metres_per_mile; }

// The columns of each row of the window that lie within the radius: first > last for
// none.
struct row_span {
    int first, last;
};

struct disc {
    std::vector<row_span> spans;  // by row of the window
};

// The window of the grid around the site and the columns of its rows within the
// radius, from the closed form of the circle, then each end set by the distance the
// cells are judged by.
disc disc_of(const coverage_grid& grid, const coverage_job& job, coverage_cells& cells) {
    lat_lon site = job.site.at;
    auto inside = [&](int column, int row) { return distance_m(site, coverage_cell_at(grid, column, row)) <= job.radius_m; };
    double angle = job.radius_m / earth_radius_m;
    double lat_degrees = angle / radians;
    int row_first = std::max(0, static_cast<int>(std::floor((grid.north - (site.lat + lat_degrees)) / grid.step_lat)));
    int row_last = std::min(grid.rows - 1, static_cast<int>(std::ceil((grid.north - (site.lat - lat_degrees)) / grid.step_lat)));
    std::vector<row_span> spans;
    int column_first = grid.columns, column_last = -1;
    double centre = (std::remainder(-site.lon - grid.west_e - 180, 360.0) + 180) / grid.step_lon;
    for (int row = row_first; row <= row_last; ++row) {
        double p1 = site.lat * radians, p2 = coverage_cell_at(grid, 0, row).lat * radians;
        double c = (cos(angle) - sin(p1) * sin(p2)) / (cos(p1) * cos(p2));
        row_span span{1, 0};
        if (c <= 1) {
            double half = (c < -1 ? M_PI : acos(c)) / radians / grid.step_lon;
            int first = std::max(0, static_cast<int>(std::ceil(centre - half)));
            int last = std::min(grid.columns - 1, static_cast<int>(std::floor(centre + half)));
            while (first <= last && !inside(first, row)) ++first;
            while (first > 0 && inside(first - 1, row)) --first;
            while (last >= first && !inside(last, row)) --last;
            while (last + 1 < grid.columns && last >= first && inside(last + 1, row)) ++last;
            span = {first, last};
        }
        spans.push_back(span);
        if (span.first <= span.last) {
            column_first = std::min(column_first, span.first);
            column_last = std::max(column_last, span.last);
        }
    }
    cells.row0 = row_first;
    cells.rows = std::max(0, row_last - row_first + 1);
    cells.column0 = column_last >= 0 ? column_first : 0;
    cells.columns = std::max(0, column_last - column_first + 1);
    cells.first_column.clear();
    cells.row_start.assign(1, 0);
    for (const row_span& span : spans) {
        cells.first_column.push_back(span.first);
        cells.row_start.push_back(cells.row_start.back() + static_cast<size_t>(std::max(0, span.last - span.first + 1)));
    }
    cells.ratio.assign(cells.row_start.back(), no_figure);
    cells.loss.assign(cells.row_start.back(), no_figure);
    return {std::move(spans)};
}

void judge_exactly(dem_cursor& cursor, const coverage_grid& grid, const coverage_job& job, coverage_cells& cells,
                   int column, int row) {
    terrain_link link = judge_link(cursor, job.site, {coverage_cell_at(grid, column, row), job.rx_ft}, job.frequency_mhz,
                                   job.settings, detail_clearance);
    if (link.figures.verdict == link_no_terrain) return;
    size_t i = cells.index(column, row);
    cells.ratio[i] = static_cast<float>(link.figures.clearance.ratio);
    cells.loss[i] = static_cast<float>(link.figures.path_loss_db);
}

// One ray's profile and what the cells on it need of it: with hA the height of the
// site's antenna above sea level, q = ground - hA - d^2/(2ka) at each sample, whose
// ratio to d is the elevation angle of the sample on the curved Earth; its running
// maximum; and the largest q and ground of each block and group of samples.
struct ray {
    path_profile profile;
    std::vector<lat_lon> points;
    std::vector<double> q, best_angle;
    std::vector<size_t> best_at;
    std::vector<double> block_q, block_ground, group_q, group_ground;
    // The DEM's cells under samples 0..i, each counted once, and the voids among
    // them; empty when the ray touches no void.
    std::vector<int> cells, void_cells;
    double site_m = 0, step = 0;
};

void prepare_ray(ray& r, double k) {
    const auto& d = r.profile.distance_m;
    const auto& g = r.profile.ground_m;
    size_t n = d.size();
    r.site_m = g[0] + r.profile.antenna_a_m;
    r.step = d[1];
    r.q.resize(n);
    r.best_angle.assign(n, -INFINITY);
    r.best_at.assign(n, 1);
    for (size_t i = 0; i < n; ++i) r.q[i] = g[i] - r.site_m - earth_bulge_m(d[i], d[i], k);
    for (size_t i = 1; i < n; ++i) {
        double angle = r.q[i] / d[i];
        bool higher = i == 1 || angle > r.best_angle[i - 1];
        r.best_angle[i] = higher ? angle : r.best_angle[i - 1];
        r.best_at[i] = higher ? i : r.best_at[i - 1];
    }
    for (auto [size, most_q, most_ground] : {std::tuple{block, &r.block_q, &r.block_ground},
                                              std::tuple{group, &r.group_q, &r.group_ground}}) {
        most_q->assign((n + size - 1) / size, -INFINITY);
        most_ground->assign((n + size - 1) / size, -INFINITY);
        for (size_t i = 0; i < n; ++i) {
            (*most_q)[i / size] = std::max((*most_q)[i / size], r.q[i]);
            (*most_ground)[i / size] = std::max((*most_ground)[i / size], g[i]);
        }
    }
}

struct cell_figures {
    double ratio, loss;
};

// The link from the site to a receiver at distance D with its antenna at hB above
// sea level, over the ray's samples 1..last and the receiver's own point. The
// clearance of sample i is sigma d_i - q_i with sigma the slope of the line of sight
// less D/(2ka), which the elevation angles bound; blocks whose bounds cannot lower
// the least ratio (or raise the steepest slope from the receiver) are passed over.
cell_figures judge_on_ray(const ray& r, size_t last, double D, double hB, double frequency_mhz, double k,
                          bool bullington) {
    const auto& d = r.profile.distance_m;
    const auto& g = r.profile.ground_m;
    double curve = earth_bulge_m(D, 1, k);  // D/(2ka)
    double sigma = (hB - r.site_m) / D - curve;
    auto zone = [&](double di) { return fresnel_radius_m(di, D - di, frequency_mhz); };
    auto ratio_at = [&](size_t i) { return (sigma * d[i] - r.q[i]) / zone(d[i]); };
    // The samples first..first + size - 1 that the path has, as lo..hi.
    auto range = [&](size_t first, size_t size, size_t& lo, size_t& hi) {
        lo = std::max<size_t>(1, first);
        hi = std::min(last, first + size - 1);
        return lo <= hi;
    };
    // The least ratio samples lo..hi could have, their largest q being q_most.
    auto least_ratio = [&](size_t lo, size_t hi, double q_most) {
        double least = std::min(sigma * d[lo], sigma * d[hi]) - q_most;
        return least >= 0 ? least / zone(std::clamp(D / 2, d[lo], d[hi])) : least / std::min(zone(d[lo]), zone(d[hi]));
    };
    double ratio = ratio_at(r.best_at[last]);  // the horizon is the likeliest worst point
    size_t lo, hi, groups = last / group + 1;
    for (size_t n = 0; n < groups; ++n) {
        if (!range(n * group, group, lo, hi) || least_ratio(lo, hi, r.group_q[n]) >= ratio) continue;
        for (size_t b = n * group / block; b < (n + 1) * group / block; ++b) {
            if (!range(b * block, block, lo, hi) || least_ratio(lo, hi, r.block_q[b]) >= ratio) continue;
            for (size_t i = lo; i <= hi; ++i) ratio = std::min(ratio, ratio_at(i));
        }
    }
    if (!bullington) return {ratio, NAN};
    double luc;
    if (r.best_angle[last] <= sigma) {
        // In line of sight the largest knife-edge parameter of the points is
        // -sqrt(2) times the least clearance ratio.
        luc = knife_edge_loss_db(-std::sqrt(2.0) * ratio);
    } else {
        double stim = r.best_angle[last] + curve;
        auto from_b = [&](size_t i) { return (g[i] + earth_bulge_m(d[i], D - d[i], k) - hB) / (D - d[i]); };
        // The steepest slope from the receiver that samples lo..hi could give, their
        // highest ground being ground_most.
        auto steepest = [&](size_t lo_i, size_t hi_i, double ground_most) {
            double top = ground_most - hB;
            return top / (D - (top >= 0 ? d[hi_i] : d[lo_i])) + earth_bulge_m(d[hi_i], 1, k);
        };
        double srim = from_b(last);
        for (size_t n = groups; n-- > 0;) {
            if (!range(n * group, group, lo, hi) || steepest(lo, hi, r.group_ground[n]) <= srim) continue;
            for (size_t b = (n + 1) * group / block; b-- > n * group / block;) {
                if (!range(b * block, block, lo, hi) || steepest(lo, hi, r.block_ground[b]) <= srim) continue;
                for (size_t i = lo; i <= hi; ++i) srim = std::max(srim, from_b(i));
            }
        }
        luc = knife_edge_loss_db(
            bullington_edge_nu(r.site_m, hB, D, stim, srim, d[1], d[last], wavelength_m(frequency_mhz)));
    }
    return {ratio, free_space_loss_db(frequency_mhz, D) + bullington_total_db(luc, D)};
}

// The Irregular Terrain Model along a ray: a radial from the site whose profile grows
// with the cells' distances, the surface refractivity of the whole ray's mean height,
// delta_h's interdecile range found afresh as the profile grows by 1/64 (which halves
// the sweep's time and keeps 91 % of the cells within 1 dB of their own profiles').
struct itm_ray {
    itm_radial radial;
    itm_scratch scratch;
    itm_radio radio;
    itm_fractions fractions;
};

void start_itm_ray(itm_ray& m, const ray& r, const coverage_job& job) {
    const auto& g = r.profile.ground_m;
    double mean = 0;
    for (double z : g) mean += z;
    mean /= static_cast<double>(g.size());
    const itm_inputs& inputs = job.settings.itm;
    itm_radial_start(m.radial, g[0], r.step, itm_antenna_m(r.profile.antenna_a_m),
                     itm_antenna_m(job.rx_ft * metres_per_foot), itm_surface_refractivity(inputs.n0, mean));
    m.radial.delta_h_refresh = 1.0 / 64;
    m.radio = itm_radio_of(inputs, job.frequency_mhz);
    m.fractions = itm_fractions_of(inputs);
}

// The loss to a receiver at distance D on ground ground_m, over the ray's samples
// 1..n - 1: the radial's profile is the ray's up to sample n, the receiver's own
// ground in the place of sample n's, and the path D long (n steps are within half a
// step of it), the receiver's horizon as far nearer or farther. NaN when the model
// cannot answer.
double itm_loss_on_ray(itm_ray& m, const ray& r, size_t n, double D, double ground_m) {
    const auto& g = r.profile.ground_m;
    itm_radial& radial = m.radial;
    while (radial.heights.size() <= n) itm_radial_extend(radial, g[radial.heights.size()]);
    itm_radial_move_end(radial, ground_m);
    itm_path_geometry geometry = itm_radial_geometry(radial, m.scratch);
    itm_radial_move_end(radial, g[n]);
    if (geometry.error != itm_ok) return NAN;
    double moved = D - geometry.distance_m;
    geometry.distance_m = D;
    if (!geometry.line_of_sight) geometry.horizon_m[1] += moved;
    itm_result answer = itm_point_to_point(geometry, m.radio, m.fractions);
    return answer.error == itm_ok ? answer.loss_db : NAN;
}

// The DEM's cells under the ray's samples, counted as they are met: a cell is judged
// over those of the ray short of it, as its own profile would count them.
void count_ray_cells(dem_cursor& cursor, ray& r) {
    size_t n = r.points.size();
    r.cells.assign(n, 0);
    r.void_cells.assign(n, 0);
    std::unordered_set<unsigned long long> seen, voids;
    for (size_t i = 0; i < n; ++i) {
        double h;
        dem_corners corners;
        if (dem_height(cursor, r.points[i], h, &corners) != dem_uncovered)
            for (int k = 0; k < 4; ++k) {
                seen.insert(corners.cell[k]);
                if (corners.voids >> k & 1) voids.insert(corners.cell[k]);
            }
        r.cells[i] = static_cast<int>(seen.size());
        r.void_cells[i] = static_cast<int>(voids.size());
    }
}

// Reads the ray from the site towards end, as far as length_m; a ray that leaves the
// DEM is read again up to the last point before it leaves. False when no part of it
// can be read (the site's first step leaves the DEM, or only voids lie under it).
bool read_ray(dem_cursor& cursor, const coverage_job& job, lat_lon end, double end_m, double length_m, ray& r) {
    for (int attempt = 0; attempt < 8 && length_m > 0; ++attempt) {
        lat_lon to = great_circle_point(job.site.at, end, length_m / end_m);
        terrain_link link;
        r.points.clear();
        if (read_profile(cursor, job.site, {to, job.rx_ft}, job.frequency_mhz, job.settings.k, job.settings.max_voids_pct,
                         r.profile, link, &r.points)) {
            r.cells.clear();
            r.void_cells.clear();
            if (link.void_samples > 0) count_ray_cells(cursor, r);
            return true;
        }
        if (!link.uncovered) return false;
        double step = length_m / std::max(2, link.samples - 1);
        length_m = link.uncovered_miles * metres_per_mile - step;
    }
    return false;
}

// What the sweep of one site works from: the disc's rows, the sines and cosines of the
// window's rows and columns (for the cells' azimuths from the site, each worked out
// once), the rays (one to each cell on the area's edge, in the order of their
// azimuths), and the box and distance within which the cells are judged by their own
// profiles.
struct sweep_plan {
    const coverage_grid& grid;
    const coverage_job& job;
    coverage_cells& cells;
    std::vector<row_span> spans;
    std::vector<double> sin_lat, cos_lat, sin_east, cos_east;
    double sin_site = 0, cos_site = 0;
    struct edge_cell {
        double azimuth;
        int column, row;
    };
    std::vector<edge_cell> edges;
    double near_m = 0;
    double site_row = 0, near_rows = 0, site_column = 0, near_columns = 0;
    size_t chunks = 0, rows_per_chunk = 0;  // the rows go in chunks, on threads
};

double azimuth_at(const sweep_plan& plan, int column, int row) {
    size_t r = static_cast<size_t>(row - plan.cells.row0), c = static_cast<size_t>(column - plan.cells.column0);
    double t = atan2(plan.sin_east[c] * plan.cos_lat[r],
                     plan.cos_site * plan.sin_lat[r] - plan.sin_site * plan.cos_lat[r] * plan.cos_east[c]);
    return t < 0 ? t + 2 * M_PI : t;
}

void plan_azimuths(sweep_plan& plan) {
    const coverage_cells& cells = plan.cells;
    lat_lon site = plan.job.site.at;
    plan.sin_lat.resize(cells.rows);
    plan.cos_lat.resize(cells.rows);
    plan.sin_east.resize(cells.columns);
    plan.cos_east.resize(cells.columns);
    for (int r = 0; r < cells.rows; ++r) {
        double lat = coverage_cell_at(plan.grid, cells.column0, cells.row0 + r).lat * radians;
        plan.sin_lat[r] = sin(lat);
        plan.cos_lat[r] = cos(lat);
    }
    for (int c = 0; c < cells.columns; ++c) {
        double east = (site.lon - coverage_cell_at(plan.grid, cells.column0 + c, cells.row0).lon) * radians;
        plan.sin_east[c] = sin(east);
        plan.cos_east[c] = cos(east);
    }
    plan.sin_site = sin(site.lat * radians);
    plan.cos_site = cos(site.lat * radians);
}

void plan_rays(sweep_plan& plan) {
    const std::vector<row_span>& spans = plan.spans;
    auto in_row = [&](int r, int column) {
        return r >= 0 && r < static_cast<int>(spans.size()) && column >= spans[r].first && column <= spans[r].last;
    };
    for (int r = 0; r < static_cast<int>(spans.size()); ++r)
        for (int column = spans[r].first; column <= spans[r].last; ++column)
            if (column == spans[r].first || column == spans[r].last || !in_row(r - 1, column) || !in_row(r + 1, column))
                plan.edges.push_back({azimuth_at(plan, column, plan.cells.row0 + r), column, plan.cells.row0 + r});
    std::sort(plan.edges.begin(), plan.edges.end(),
              [](const sweep_plan::edge_cell& a, const sweep_plan::edge_cell& b) { return a.azimuth < b.azimuth; });
}

// The cells within two steps of the site are judged by their own profiles, and only
// the cells of a small box around the site can be that near.
void plan_near_box(sweep_plan& plan, const dem_set& dem) {
    const coverage_grid& grid = plan.grid;
    lat_lon site = plan.job.site.at;
    double spacing = dem_spacing_degrees(dem, site);
    plan.near_m = 2 * (spacing > 0 && spacing < coarsest_step_degrees ? spacing : coarsest_step_degrees) * radians *
                  earth_radius_m;
    const double metres_lat = grid.step_lat * radians * earth_radius_m;
    plan.site_row = (grid.north - site.lat) / grid.step_lat;
    plan.near_rows = plan.near_m / metres_lat + 1;
    plan.site_column = (std::remainder(-site.lon - grid.west_e - 180, 360.0) + 180) / grid.step_lon;
    plan.near_columns =
        plan.near_m / (grid.step_lon * radians * earth_radius_m * std::max(0.01, plan.cos_site)) + 1;
    plan.chunks = std::min<size_t>(plan.spans.size(), 64);
    plan.rows_per_chunk = (plan.spans.size() + plan.chunks - 1) / plan.chunks;
}

// The ray nearest to a cell in azimuth, which passes within half a cell of it.
size_t owner_of(const sweep_plan& plan, int column, int row) {
    const auto& edges = plan.edges;
    double azimuth = azimuth_at(plan, column, row);
    auto next = std::lower_bound(edges.begin(), edges.end(), azimuth,
                                 [](const sweep_plan::edge_cell& e, double a) { return e.azimuth < a; });
    size_t after = next == edges.end() ? 0 : static_cast<size_t>(next - edges.begin());
    size_t before = (after == 0 ? edges.size() : after) - 1;
    auto gap = [&](size_t e) {
        double g = std::fabs(edges[e].azimuth - azimuth);
        return std::min(g, 2 * M_PI - g);
    };
    return gap(before) < gap(after) ? before : after;
}

// Calls owned(ray, index) for each cell of a chunk of rows that is judged on a ray;
// those near the site are judged here, by their own profiles, when judge_near is set.
void each_owned(const sweep_plan& plan, size_t chunk, dem_cursor& cursor, bool judge_near,
                const std::function<void(size_t, uint32_t)>& owned) {
    const coverage_cells& cells = plan.cells;
    lat_lon site = plan.job.site.at;
    for (size_t r = chunk * plan.rows_per_chunk; r < std::min(plan.spans.size(), (chunk + 1) * plan.rows_per_chunk); ++r) {
        int row = cells.row0 + static_cast<int>(r);
        bool near_row = std::fabs(row - plan.site_row) <= plan.near_rows;
        for (int column = plan.spans[r].first; column <= plan.spans[r].last; ++column) {
            if (near_row && std::fabs(column - plan.site_column) <= plan.near_columns &&
                distance_m(site, coverage_cell_at(plan.grid, column, row)) < plan.near_m) {
                if (judge_near) judge_exactly(cursor, plan.grid, plan.job, plan.cells, column, row);
                continue;
            }
            owned(owner_of(plan, column, row), static_cast<uint32_t>(cells.index(column, row)));
        }
    }
}

// The cells of the rays e0 to e1, gathered without a grid of owners: each chunk of
// rows counts its cells of each ray, and a second pass puts them in place at the
// offsets the counts give. The cells of ray e0 + k are members[first[k]] up to
// members[first[k + 1]].
struct ray_members {
    std::vector<uint32_t> first, members;
};

ray_members gather_rays(const sweep_plan& plan, const dem_set& dem, size_t e0, size_t e1, bool judge_near) {
    const size_t rays = e1 - e0, chunks = plan.chunks;
    std::vector<uint32_t> counts(chunks * rays, 0);
    for_each_path(dem, chunks, [&](size_t chunk, dem_cursor& cursor) {
        each_owned(plan, chunk, cursor, judge_near, [&](size_t e, uint32_t) {
            if (e >= e0 && e < e1) ++counts[chunk * rays + e - e0];
        });
    });
    ray_members gathered;
    gathered.first.assign(rays + 1, 0);
    for (size_t e = 0; e < rays; ++e) {
        uint32_t at = gathered.first[e];
        for (size_t chunk = 0; chunk < chunks; ++chunk) {
            uint32_t n = counts[chunk * rays + e];
            counts[chunk * rays + e] = at;
            at += n;
        }
        gathered.first[e + 1] = at;
    }
    gathered.members.resize(gathered.first.back());
    for_each_path(dem, chunks, [&](size_t chunk, dem_cursor& cursor) {
        each_owned(plan, chunk, cursor, false, [&](size_t e, uint32_t i) {
            if (e >= e0 && e < e1) gathered.members[counts[chunk * rays + e - e0]++] = i;
        });
    });
    return gathered;
}

// The cells of ray e, members[from] to members[to], judged on its profile, nearest
// first: each over the ray's samples short of it and its own ground.
void judge_ray(const sweep_plan& plan, dem_cursor& cursor, size_t e, const std::vector<uint32_t>& members,
               uint32_t from, uint32_t to) {
    const coverage_job& job = plan.job;
    coverage_cells& cells = plan.cells;
    lat_lon site = job.site.at;
    struct member {
        double distance;
        uint32_t index;
        int column, row;
        lat_lon at;
    };
    std::vector<member> on_ray;
    for (uint32_t m = from; m < to; ++m) {
        int column, row;
        cells.place(members[m], column, row);
        lat_lon at = coverage_cell_at(plan.grid, column, row);
        on_ray.push_back({distance_m(site, at), members[m], column, row, at});
    }
    std::sort(on_ray.begin(), on_ray.end(), [](const member& a, const member& b) { return a.distance < b.distance; });
    lat_lon end = coverage_cell_at(plan.grid, plan.edges[e].column, plan.edges[e].row);
    ray r;
    double wanted = on_ray.back().distance + 2 * plan.near_m;
    if (!read_ray(cursor, job, end, distance_m(site, end), wanted, r)) return;
    prepare_ray(r, job.settings.k);
    const bool itm = job.settings.model == model_itm;
    itm_ray model;
    if (itm) start_itm_ray(model, r, job);
    const auto& d = r.profile.distance_m;
    size_t last = 0;
    for (const member& m : on_ray) {
        double D = m.distance;
        while (last + 1 < d.size() && d[last + 1] < D - r.step / 2) ++last;
        if (last + 1 >= d.size()) break;  // beyond the part of the ray the DEM gives
        if (last < 1) {
            judge_exactly(cursor, plan.grid, job, cells, m.column, m.row);
            continue;
        }
        double ground;
        dem_answer answer = dem_height(cursor, m.at, ground);
        if (answer == dem_uncovered) continue;
        if (answer == dem_void || answer == dem_unreadable) ground = r.profile.ground_m[last];
        if (!r.cells.empty() && r.void_cells[last] * 100.0 > job.settings.max_voids_pct * r.cells[last]) continue;
        cell_figures f =
            judge_on_ray(r, last, D, ground + job.rx_ft * metres_per_foot, job.frequency_mhz, job.settings.k, !itm);
        if (itm) f.loss = itm_loss_on_ray(model, r, last + 1, D, ground);
        cells.ratio[m.index] = static_cast<float>(f.ratio);
        cells.loss[m.index] = static_cast<float>(f.loss);
    }
}

}  // namespace

void exact_coverage(const dem_set& dem, const coverage_grid& grid, const coverage_job& job, coverage_cells& cells) {
    disc area = disc_of(grid, job, cells);
    for_each_path(dem, area.spans.size(), [&](size_t i, dem_cursor& cursor) {
        int row = cells.row0 + static_cast<int>(i);
        for (int column = area.spans[i].first; column <= area.spans[i].last; ++column)
            judge_exactly(cursor, grid, job, cells, column, row);
    });
}

void sweep_coverage(const dem_set& dem, const coverage_grid& grid, const coverage_job& job, coverage_cells& cells) {
    sweep_plan plan{grid, job, cells, disc_of(grid, job, cells).spans, {}, {}, {}, {}, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0};
    if (cells.rows == 0 || cells.columns == 0) return;
    plan_azimuths(plan);
    plan_rays(plan);
    plan_near_box(plan, dem);
    // The rays go in sectors of azimuth, one after another, so that only a sector's
    // cells are listed at a time, when the area is large.
    const size_t sectors = cells.loss.size() > (size_t{4} << 20) ? 4 : 1;
    for (size_t sector = 0; sector < sectors; ++sector) {
        const size_t e0 = plan.edges.size() * sector / sectors, e1 = plan.edges.size() * (sector + 1) / sectors;
        ray_members gathered = gather_rays(plan, dem, e0, e1, sector == 0);
        for_each_path(dem, e1 - e0, [&](size_t k, dem_cursor& cursor) {
            if (gathered.first[k] != gathered.first[k + 1])
                judge_ray(plan, cursor, e0 + k, gathered.members, gathered.first[k], gathered.first[k + 1]);
        });
    }
}
