// SPDX-License-Identifier: GPL-3.0-or-later
#include "simplify.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double segment_distance(const pixel_point& p, const pixel_point& a, const pixel_point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Marks the points of line[first..last] to keep.
void mark_kept(const pixel_line& line, size_t first, size_t last, double tolerance, std::vector<bool>& keep) {
    std::vector<std::pair<size_t, size_t>> spans{{first, last}};
    while (!spans.empty()) {
        auto [a, b] = spans.back();
        spans.pop_back();
        double worst = -1;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            double d = segment_distance(line[i], line[a], line[b]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = true;
            spans.push_back({a, at});
            spans.push_back({at, b});
        }
    }
}

double line_length(const map_line& line) {
    double length = 0;
    for (size_t i = 1; i < line.size(); ++i) length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    return length;
}

// The layer's lines with the smallest tolerance (found by bisection) that keeps them
// within the share.
std::vector<map_line> fit_layer(const std::vector<pixel_line>& lines, size_t share) {
    double hi = 0.5;
    std::vector<map_line> at_hi = simplify_lines(lines, hi);
    while (count_points(at_hi) > share && hi < 1e6) {
        hi *= 2;
        at_hi = simplify_lines(lines, hi);
    }
    if (count_points(at_hi) > share) {
        std::sort(at_hi.begin(), at_hi.end(),
                  [](const map_line& a, const map_line& b) { return line_length(a) > line_length(b); });
        std::vector<map_line> kept;
        size_t points = 0;
        for (map_line& line : at_hi) {
            if (points + line.size() > share) continue;
            points += line.size();
            kept.push_back(std::move(line));
        }
        return kept;
    }
    double lo = 0;
    for (int step = 0; step < 30 && hi - lo > 0.01; ++step) {
        double mid = (lo + hi) / 2;
        std::vector<map_line> at_mid = simplify_lines(lines, mid);
        if (count_points(at_mid) <= share) {
            hi = mid;
            at_hi = std::move(at_mid);
        } else {
            lo = mid;
        }
    }
    return at_hi;
}

}  // namespace

pixel_line douglas_peucker(const pixel_line& line, double tolerance) {
    if (line.size() < 3) return line;
    std::vector<bool> keep(line.size(), false);
    keep.front() = keep.back() = true;
    bool closed = line.front().x == line.back().x && line.front().y == line.back().y;
    if (closed) {
        size_t far = 0;
        double worst = -1;
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            double d = std::hypot(line[i].x - line[0].x, line[i].y - line[0].y);
            if (d > worst) {
                worst = d;
                far = i;
            }
        }
        keep[far] = true;
        mark_kept(line, 0, far, tolerance, keep);
        mark_kept(line, far, line.size() - 1, tolerance, keep);
    } else {
        mark_kept(line, 0, line.size() - 1, tolerance, keep);
    }
    pixel_line kept;
    for (size_t i = 0; i < line.size(); ++i)
        if (keep[i]) kept.push_back(line[i]);
    return kept;
}

std::vector<map_line> simplify_lines(const std::vector<pixel_line>& lines, double tolerance) {
    std::vector<map_line> out;
    for (const pixel_line& line : lines) {
        map_line rounded;
        for (const pixel_point& p : douglas_peucker(line, tolerance)) {
            map_point q{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
            if (rounded.empty() || rounded.back().x != q.x || rounded.back().y != q.y) rounded.push_back(q);
        }
        if (rounded.size() >= 2) out.push_back(std::move(rounded));
    }
    return out;
}

size_t count_points(const std::vector<map_line>& lines) {
    size_t n = 0;
    for (const map_line& line : lines) n += line.size();
    return n;
}

std::vector<layer_result> fit_to_budget(const std::vector<layer_lines>& layers, size_t budget) {
    std::vector<layer_result> results(layers.size());
    std::vector<size_t> needs(layers.size());
    std::vector<std::vector<map_line>> finest(layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
        results[i].name = layers[i].name;
        results[i].colour = layers[i].colour;
        finest[i] = simplify_lines(layers[i].lines, 0);
        needs[i] = count_points(finest[i]);
    }
    // Shares by weight; layers that need less than their share are settled first and
    // leave the rest of the budget to the others.
    std::vector<bool> settled(layers.size(), false);
    std::vector<size_t> shares(layers.size(), 0);
    size_t remaining = budget;
    for (bool changed = true; changed;) {
        changed = false;
        double weights = 0;
        for (size_t i = 0; i < layers.size(); ++i)
            if (!settled[i]) weights += layers[i].weight;
        for (size_t i = 0; i < layers.size() && weights > 0; ++i) {
            if (settled[i]) continue;
            double share = remaining * layers[i].weight / weights;
            if (needs[i] <= share) {
                settled[i] = true;
                shares[i] = needs[i];
                remaining -= needs[i];
                changed = true;
                break;
            }
        }
    }
    double weights = 0;
    for (size_t i = 0; i < layers.size(); ++i)
        if (!settled[i]) weights += layers[i].weight;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (settled[i]) {
            results[i].lines = std::move(finest[i]);
        } else {
            size_t share = static_cast<size_t>(remaining * layers[i].weight / weights);
            results[i].lines = fit_layer(layers[i].lines, share);
        }
        results[i].points = count_points(results[i].lines);
    }
    return results;
}
