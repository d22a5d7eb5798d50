// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/coverage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "answers/terrain_paths.h"
#include "inputs/channel_plan.h"
#include "platform/progress.h"
#include "radio/budget.h"
#include "radio/budget_reach.h"
#include "radio/dem_extent.h"
#include "radio/for_each_path.h"

namespace {

// Judges where one site, or the servers of a channel, are heard. The ends are resolved first, the
// radius and the grid follow from them, then the cells are swept and the map's places judged. An
// index into ends is the same server in area.servers, and a place's margins follow that order too.
// With a channel the places come before the sweeps, as the collisions store indexes of the sorted
// places. most_cells is the ceiling on cells handed to coverage_grid_around.
const double most_cells = 20e6;

// Adds onto the totals of area, so it runs once for an answer; with a channel it gets the merged
// cells, and ground that several servers reach is counted once.
void add_areas(coverage_area& area, const coverage_cells& cells, const radio_budget& budget) {
    for_each_held(cells, [&](int, int row, size_t i) {
        terrain_verdict v = cell_verdict(cells.ratio[i], cells.loss[i]);
        // The arrays of area have three elements, so a cell without a verdict must leave before v
        // is used as an index.
        if (v == verdict_no_terrain) return;
        ++area.cells_judged;
        double sq = coverage_cell_sq_miles(area.grid, row);
        area.sq_miles[v] += sq;
        if (margin_db(budget, cells.loss[i]) >= 0) area.heard_sq_miles += sq;
        area.verdict_sq_miles[verdict_of_margin(budget, margin_db(budget, cells.loss[i]))] += sq;
    });
}

// The radius a coverage takes by default: the reach of the budget over the model for
// the antennas of each end, no farther than the DEM reaches around it; the largest of
// the ends'.
double default_radius_miles(const dem_set& dem, const coverage_area& area, const coverage_request& request,
                            const std::vector<path_end>& ends) {
    // Starts above zero, so that a reach or an extent of 0 still leaves a radius for the grid.
    // With reaches of 40 and 30 miles and DEM extents of 25 and 60, the ends give 25 and 30, and
    // the radius is 30.
    double radius = 0.01;
    for (const path_end& e : ends) {
        double reach = budget_reach_miles(request.settings, area.frequency_mhz, e.antenna_ft, area.rx_height_ft);
        radius = std::max(radius, std::min(reach, dem_extent_miles(dem, e.at)));
    }
    return radius;
}

// The places within the radius of any of the sites, judged from each; strongest first.
void judge_places(const dem_set& dem, const terrain_settings& settings, coverage_area& area,
                  const std::vector<path_end>& sites) {
    std::vector<coverage_place> all = area.places;
    area.places.clear();
    for (coverage_place& p : all) {
        bool near = false;
        // One site near enough keeps the place for all of them, so the distance is tested again
        // for each site below.
        for (const path_end& s : sites) near = near || great_circle_miles(s.at, p.at) <= area.radius_miles;
        if (near) area.places.push_back(p);
    }
    for_each_path(dem, area.places.size(), [&](size_t i, dem_cursor& cursor) {
        coverage_place& p = area.places[i];
        p.margins.assign(sites.size(), NAN);
        // Below every finite margin, so the first serving site that is judged is taken even when
        // its margin is negative. On a tie the earlier site stays.
        p.margin_db = -INFINITY;
        for (size_t s = 0; s < sites.size(); ++s) {
            // The margin stays NaN here and where there is no terrain; NaN >= 0 is false, so
            // find_collisions passes over such a place.
            if (great_circle_miles(sites[s].at, p.at) > area.radius_miles) continue;
            terrain_link link = judge_link(cursor, sites[s], {p.at, static_cast<double>(area.rx_height_ft)},
                                           area.frequency_mhz, settings, detail_clearance);
            if (link.figures.verdict == link_no_terrain) continue;
            p.margins[s] = link.figures.margin_db;
            // A neighbour channel's server has its margin recorded but never becomes the best
            // server: a place judged from neighbours alone keeps link_no_terrain.
            bool serves = area.channel ? area.servers[s].same : true;
            if (serves && link.figures.margin_db > p.margin_db) {
                p.margin_db = link.figures.margin_db;
                p.verdict = link.figures.verdict;
                p.clearance = link.figures.clearance_verdict;
                p.server = static_cast<int>(s);
            }
        }
        // The loop has set index 0 for a lone site, but area.servers is empty then, so the index
        // must not remain.
        if (!area.channel) p.server = -1;
    });
    // Places without a verdict go last, equal among themselves, and so keep the map's order. The
    // order is final from here on, as collisions refer to places by index.
    std::stable_sort(area.places.begin(), area.places.end(), [](const coverage_place& a, const coverage_place& b) {
        bool ja = a.verdict != link_no_terrain, jb = b.verdict != link_no_terrain;
        return ja != jb ? ja : ja && a.margin_db > b.margin_db;
    });
}

// The channel's own servers, then those of its neighbours, each with its antenna.
bool channel_servers(const server_set& set, const dem_set& dem, const coverage_request& request, coverage_area& area,
                     std::vector<path_end>& ends, std::string& error) {
    dem_cursor cursor(dem);
    area.channel_hz = channel_hz_of_mhz(request.channel_mhz);
    area.frequency_mhz = request.settings.frequency_mhz > 0 ? request.settings.frequency_mhz : area.channel_hz / 1e6;
    for (channel_relation wanted : {relation_same, relation_neighbour})
        for (size_t i = 0; i < set.servers.size(); ++i) {
            const server& s = set.servers[i];
            // The list is passed over twice, once for each relation, which puts the channel's own
            // servers before the neighbours in area.servers.
            if (!s.placed || relation_of(area.channel_hz, s.channel_hz) != wanted) continue;
            double ground;
            std::string why;
            // One server without ground fails the whole answer, a neighbour's too, rather than
            // leaving a gap in the coverage.
            if (!dem_ground_or_why(cursor, s.at, ground, why)) {
                error = "the server " + s.alias() + " " + why;
                return false;
            }
            // A requested height of 0 is a real height and replaces the record's; only a negative
            // one leaves the record's, raised to 0 when it is below.
            int antenna = request.height_ft >= 0 ? request.height_ft : std::max(0, s.height_ft);
            area.servers.push_back({i, wanted == relation_same, feet_of(ground), antenna, 0, 0, {}, {}});
            ends.push_back({s.at, static_cast<double>(antenna)});
        }
    // Own servers come first, so if the first is a neighbour there is none of the channel itself,
    // and neighbours alone give no answer.
    if (area.servers.empty() || !area.servers[0].same) {
        char mhz[40];
        snprintf(mhz, sizeof mhz, "%.2f", request.channel_mhz);
        error = "no server of " + set.path + " with a position is on " + mhz + " MHz";
        return false;
    }
    return true;
}

// The one site, an alias or a LOCATION, with its antenna and its ground.
bool one_site(const server_set& set, bool have_config, const dem_set& dem, const coverage_request& request,
              coverage_area& area, std::vector<path_end>& ends, std::string& error) {
    if (!find_site(set, have_config, request.site, area.site, error)) return false;
    // Set before the end is made below, so that the sweep, the places and the default radius all
    // take the same antenna.
    if (request.height_ft >= 0) area.site.height_ft = request.height_ft;
    dem_cursor cursor(dem);
    double ground;
    std::string why;
    if (!dem_ground_or_why(cursor, area.site.at, ground, why)) {
        char text[160];
        snprintf(text, sizeof text, "the site %s (%.4f,%.4f) ", area.site.name.c_str(), area.site.at.lat,
                 area.site.at.lon);
        error = text + why;
        return false;
    }
    area.ground_ft = feet_of(ground);
    area.frequency_mhz = path_frequency_mhz(request.settings, area.site.channel_hz, 0);
    ends.push_back({area.site.at, static_cast<double>(area.site.height_ft)});
    return true;
}

// One server of the channel swept: where it is heard, and where it is the best of the
// channel's own so far; its figures dropped once merged.
void merge_server(const dem_set& dem, const radio_budget& budget, coverage_area& area, size_t s,
                  const coverage_job& job) {
    const coverage_grid& grid = area.grid;
    coverage_cells& best = area.cells;
    coverage_cells& own = area.servers[s].cells;
    sweep_coverage(dem, grid, job, own);
    // One flag for each cell of this server's own window, filled before the figures are dropped:
    // find_collisions has only these flags to go by.
    area.servers[s].heard.assign(own.loss.size(), false);
    for_each_held(own, [&](int column, int row, size_t i) {
        float loss = own.loss[i];
        if (std::isnan(loss)) return;
        if (margin_db(budget, loss) >= 0) {
            area.servers[s].heard_sq_miles += coverage_cell_sq_miles(grid, row);
            area.servers[s].heard[i] = true;
        }
        // A neighbour's server gets its heard area and flags, but takes no cell from the channel's
        // own.
        if (!area.servers[s].same) return;
        // i counts within the server's window and b within the whole grid, so the cell is looked
        // up again by its column and row.
        size_t b = best.index(column, row);
        // All servers share one budget, so the least loss is the best server: 120 dB takes the
        // cell from 130 dB. An equal loss leaves it with the earlier server.
        if (std::isnan(best.loss[b]) || loss < best.loss[b]) {
            best.loss[b] = loss;
            best.ratio[b] = own.ratio[i];
            area.best[b] = static_cast<int>(s);
        }
    });
    own.ratio = {};
    own.loss = {};
}

// The areas where two of the channel's own servers that do not hear each other (their
// link leaves a negative margin) are both heard, with the places within them that both
// reach.
void find_collisions(const dem_set& dem, const terrain_settings& settings, coverage_area& area,
                     const std::vector<path_end>& ends) {
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t a = 0; a < area.servers.size(); ++a)
        for (size_t b = a + 1; b < area.servers.size(); ++b)
            if (area.servers[a].same && area.servers[b].same) pairs.push_back({a, b});
    // A char for each pair, as neighbouring elements of a vector<bool> share a byte and could not
    // be written from two threads at once.
    std::vector<char> deaf(pairs.size(), 0);
    for_each_path(dem, pairs.size(), [&](size_t i, dem_cursor& cursor) {
        auto [a, b] = pairs[i];
        terrain_link link = judge_link(cursor, ends[a], ends[b], area.frequency_mhz, settings, detail_clearance);
        // A pair whose link has no terrain verdict is unknown, not deaf, and makes no collision.
        deaf[i] = link.figures.verdict != link_no_terrain && link.figures.margin_db < 0;
    });
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (!deaf[i]) continue;
        auto [a, b] = pairs[i];
        const coverage_cells& ca = area.servers[a].cells;
        const coverage_cells& cb = area.servers[b].cells;
        coverage_collision collision{a, b, 0, {}};
        // The overlap of the two windows, ends excluded: columns 0 to 99 and 60 to 159 give c0 =
        // 60 and c1 = 100. Windows that do not meet give c1 <= c0, and the loops add nothing.
        int c0 = std::max(ca.column0, cb.column0), c1 = std::min(ca.column0 + ca.columns, cb.column0 + cb.columns);
        int r0 = std::max(ca.row0, cb.row0), r1 = std::min(ca.row0 + ca.rows, cb.row0 + cb.rows);
        for (int r = r0; r < r1; ++r) {
            double sq = coverage_cell_sq_miles(area.grid, r);
            for (int c = c0; c < c1; ++c)
                if (area.servers[a].hears(c, r) && area.servers[b].hears(c, r)) collision.sq_miles += sq;
        }
        if (collision.sq_miles <= 0) continue;
        for (size_t k = 0; k < area.places.size(); ++k) {
            const coverage_place& p = area.places[k];
            if (p.margins[a] >= 0 && p.margins[b] >= 0) collision.places.push_back(k);
        }
        area.collisions.push_back(collision);
    }
}

// The channel's servers one after another, each by its sweep in threads; the best of
// the channel's own in each cell, and the areas where two that do not hear each
// other are both heard.
void channel_coverage(const dem_set& dem, const terrain_settings& settings, coverage_area& area,
                      const std::vector<path_end>& ends, const coverage_job& model, FILE* progress) {
    const coverage_grid& grid = area.grid;
    // The window is the whole grid from 0,0, so that any server's cell has its place in it;
    // merge_server takes a NaN loss as a cell not yet claimed.
    hold_window(area.cells, 0, 0, grid.columns, grid.rows);
    size_t count = area.cells.loss.size();
    area.best.assign(count, -1);
    progress_line line = start_progress("Sweeping the " + std::to_string(area.servers.size()) + " servers of " +
                                            channel_text(area.channel_hz) + " MHz",
                                        static_cast<long long>(area.servers.size()), progress, false);
    for (size_t s = 0; s < area.servers.size(); ++s) {
        coverage_job job = model;
        job.site = ends[s];
        merge_server(dem, settings.budget, area, s, job);
        show_progress(line, static_cast<long long>(s + 1));
    }
    end_progress(line);
    // Waits for the last merge, as a later server can still take a cell. With 1000 columns, cell
    // 2500 is in row 2, which gives its area.
    for (size_t i = 0; i < count; ++i)
        if (area.best[i] >= 0 && margin_db(settings.budget, area.cells.loss[i]) >= 0)
            area.servers[area.best[i]].served_sq_miles += coverage_cell_sq_miles(grid, static_cast<int>(i / grid.columns));
    // Needs the heard flags of every server, and the places already judged and sorted.
    find_collisions(dem, settings, area, ends);
    add_areas(area, area.cells, settings.budget);
}

}  // namespace

// Expects a fresh area: servers and places are appended to it and the totals added up. After a
// false return it may be partly filled.
bool answer_coverage(const server_set& set, bool have_config, const dem_set& dem, const map_inputs& maps,
                     const coverage_request& request, coverage_area& area, std::string& error) {
    area.rx_height_ft = request.rx_height_ft;
    area.settings = request.settings;
    area.channel = request.channel;
    std::vector<path_end> ends;
    if (area.channel ? !channel_servers(set, dem, request, area, ends, error)
                     : !one_site(set, have_config, dem, request, area, ends, error))
        return false;
    // A radius of 0 or less asks for the default, which reads the frequency, the receiver height
    // and the ends set above.
    area.radius_miles = request.radius_miles > 0 ? request.radius_miles : default_radius_miles(dem, area, request, ends);
    coverage_job job;
    job.rx_ft = area.rx_height_ft;
    job.frequency_mhz = area.frequency_mhz;
    job.settings = request.settings;
    job.radius_m = area.radius_miles * metres_per_mile;
    std::vector<lat_lon> at;
    for (const path_end& e : ends) at.push_back(e.at);
    // The grid of a radius of 100 miles at 3" stays within the time and memory the
    // answer may take; a larger area is judged on every f-th cell.
    grid_cost cost;
    if (!coverage_grid_around(dem, at, job.radius_m, most_cells, area.grid, cost)) {
        error = "no DEM covers the site";
        return false;
    }
    area.refined = cost.refined;
    area.merged = cost.merged;
    area.area_cells = cost.area_cells;
    area.coarser = cost.coarser;
    for (const map_place& place : maps.places) {
        coverage_place p;
        p.name = place.name;
        p.at = place.at;
        area.places.push_back(p);
    }
    if (area.channel) {
        // Must precede channel_coverage, whose collisions read the margins of the places and keep
        // their indexes.
        judge_places(dem, request.settings, area, ends);
        channel_coverage(dem, request.settings, area, ends, job, request.progress);
    } else {
        job.site = ends[0];
        sweep_coverage(dem, area.grid, job, area.cells);
        add_areas(area, area.cells, request.settings.budget);
        judge_places(dem, request.settings, area, ends);
    }
    return true;
}
