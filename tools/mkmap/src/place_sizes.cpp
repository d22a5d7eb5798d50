// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_sizes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const double pi = 3.14159265358979323846;
const double zooms[] = {4, 2, 1, 0.5, 0.25, 0.125};  // widest first

double miles_between(const place& a, const place& b) {
    double r = pi / 180;
    double dlat = (b.lat - a.lat) * r, dlon = (b.lon - a.lon) * r;
    double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
               std::cos(a.lat * r) * std::cos(b.lat * r) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * miles_per_degree * 180 / pi * std::asin(std::min(1.0, std::sqrt(h)));
}

int power_of_two_below(double v) {
    if (v < 1) return 0;
    int p = 1;
    while (p <= 16384 && p * 2 <= v) p *= 2;
    return p;
}

bool in_own_region(const place& p, const std::vector<std::string>& own) {
    if (own.empty()) return true;
    for (const std::string& code : own)
        if (code == p.country || code == p.admin1 || code == p.country + "." + p.admin1) return true;
    return false;
}

// A name on the screen at a zoom, in map pixels: the program writes it in 8 x 16 pixel
// text cells ending left of the place's cell, on the row above it.
struct name_box {
    double left, right, y;
};

name_box box_at(const place& p, const pixel_point& at, double zoom) {
    return {at.x - 8 * zoom * static_cast<double>(p.name.size()), at.x, at.y};
}

// Two names collide unless they stand two cells apart in a row or on different rows:
// the program's truncation toward zero makes the column at the screen centre two
// cells wide, so one cell of room may come to nothing there. The row at the centre is
// two rows high as well, but asking two rows between names would keep a city's name
// from a suburb a few miles off at every regional scale; there the more important
// name, written last, stands whole over the other.
bool collide(const name_box& a, const name_box& b, double zoom) {
    double gap = 16 * zoom;
    return a.left < b.right + gap && b.left < a.right + gap && std::fabs(a.y - b.y) < 16 * zoom;
}

// For each place, the distance in miles to the nearest more populous one (infinite for
// the most populous). The places are searched outward from each in order of latitude,
// and a search stops where the latitude alone puts the rest farther than the nearest
// found: no great circle is shorter than its difference of latitude.
std::vector<double> nearest_more_populous(const std::vector<place>& places) {
    std::vector<size_t> by_lat(places.size());
    for (size_t i = 0; i < by_lat.size(); ++i) by_lat[i] = i;
    std::sort(by_lat.begin(), by_lat.end(), [&](size_t a, size_t b) { return places[a].lat < places[b].lat; });
    std::vector<double> nearest(places.size(), std::numeric_limits<double>::infinity());
    for (size_t at = 0; at < by_lat.size(); ++at) {
        const place& p = places[by_lat[at]];
        double& best = nearest[by_lat[at]];
        auto look = [&](size_t k) {
            const place& q = places[by_lat[k]];
            if ((std::fabs(q.lat - p.lat)) * miles_per_degree > best) return false;
            if (q.population > p.population) best = std::min(best, miles_between(p, q));
            return true;
        };
        for (size_t k = at + 1; k < by_lat.size() && look(k); ++k) {
        }
        for (size_t k = at; k-- > 0 && look(k);) {
        }
    }
    return nearest;
}

}  // namespace

void size_from_population(std::vector<place>& places, const std::vector<std::string>& own_regions) {
    std::vector<double> nearest_of = nearest_more_populous(places);
    for (size_t i = 0; i < places.size(); ++i) {
        place& p = places[i];
        double nearest = nearest_of[i];
        double by_people = 0.7 * std::sqrt(p.population) * (1 + std::min(nearest, 200.0) / 100);
        // Near a larger place a name waits for a closer zoom, but a city of its own
        // (Lakewood, Colorado: 150,000 people 7 miles from Denver) does not wait long.
        double by_room = std::max(5 * nearest, p.population / 2000);
        int size = power_of_two_below(std::min(by_people, by_room));
        if (p.feature == "PPLA" || p.feature == "PPLC" || p.feature == "PPLG") size = std::max(size, 128);
        if (!in_own_region(p, own_regions)) size /= 4;
        p.size = size;
    }
}

int size_cut(int radius_miles, double zoom) {
    int base = radius_miles >= 1 ? power_of_two_below(radius_miles) : 0;
    return static_cast<int>(static_cast<int>(base * zoom) / 2);
}

int declutter(std::vector<place>& places, const map_frame& frame, const std::vector<map_line>& coast) {
    std::vector<place> inside;
    std::vector<pixel_point> at;
    for (place& p : places) {
        pixel_point point = to_pixels(frame, {p.lon, p.lat});
        if (point.x < frame.box.left || point.x > frame.box.right || point.y < frame.box.top || point.y > frame.box.bottom)
            continue;
        inside.push_back(p);
        at.push_back(point);
    }
    std::vector<size_t> order(inside.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Where two names would collide the larger place wins: it is placed first. A place
    // list of the user's own gives no populations, and there the larger size goes first.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return inside[a].population != inside[b].population ? inside[a].population > inside[b].population
                                                            : inside[a].size > inside[b].size;
    });
    const int levels = sizeof zooms / sizeof zooms[0];
    int cut[levels];
    for (int j = 0; j < levels; ++j) cut[j] = std::max(1, size_cut(frame.radius_miles, zooms[j]));
    auto first_level = [&](int size) {
        for (int j = 0; j < levels; ++j)
            if (size >= cut[j]) return j;
        return levels;
    };
    auto covers_coast = [&](const name_box& box, double zoom) {
        pixel_box cells{box.left, box.y - 16 * zoom, box.right, box.y};
        for (const map_line& line : coast)
            for (size_t k = 1; k < line.size(); ++k)
                if (segment_meets_box({double(line[k - 1].x), double(line[k - 1].y)}, {double(line[k].x), double(line[k].y)},
                                      cells))
                    return true;
        return false;
    };

    std::vector<int> shown_from(inside.size(), levels);  // the widest zoom a placed name shows at
    std::vector<size_t> placed;
    std::vector<place> kept;
    int moved = 0;
    for (size_t i : order) {
        place p = inside[i];
        int widest = first_level(p.size);
        int last_bad = -1;  // the closest zoom at which the name would cover another
        for (int j = widest; j < levels; ++j) {
            name_box box = box_at(p, at[i], zooms[j]);
            bool bad = p.size < 2 * cut[j] && covers_coast(box, zooms[j]);
            for (size_t k = 0; k < placed.size() && !bad; ++k) {
                size_t q = placed[k];
                bad = shown_from[q] <= j && collide(box_at(inside[q], at[q], zooms[j]), box, zooms[j]);
            }
            if (bad) last_bad = j;
        }
        int start = std::max(widest, last_bad + 1), size = p.size;
        for (; start < levels; ++start) {
            size = start == widest ? p.size : cut[start];
            if (first_level(size) > last_bad) break;
        }
        if (start >= levels) continue;
        if (size < p.size) ++moved;
        p.size = size;
        shown_from[i] = first_level(size);
        placed.push_back(i);
        kept.push_back(p);
    }
    // The program writes the names in file order and a name near the screen's left
    // edge is moved right, over its neighbour: the more important name comes last.
    std::reverse(kept.begin(), kept.end());
    places = kept;
    return moved;
}
