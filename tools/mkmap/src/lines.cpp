// SPDX-License-Identifier: GPL-3.0-or-later
#include "lines.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

using end_key = std::pair<double, double>;

end_key key_of(const degree_point& p) { return {p.lon, p.lat}; }

bool same_point(const pixel_point& a, const pixel_point& b) { return a.x == b.x && a.y == b.y; }

// Liang-Barsky: the part of the segment a-b inside the box, as parameters t0 <= t1.
bool clip_segment(const pixel_point& a, const pixel_point& b, const pixel_box& box, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

pixel_point along(const pixel_point& a, const pixel_point& b, double t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

std::vector<degree_line> stitch_lines(std::vector<degree_line> lines) {
    std::multimap<end_key, size_t> ends;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() < 2) continue;
        if (key_of(lines[i].front()) == key_of(lines[i].back())) continue;  // closed already
        ends.emplace(key_of(lines[i].front()), i);
        ends.emplace(key_of(lines[i].back()), i);
    }
    std::vector<bool> used(lines.size(), false);
    auto take_partner = [&](const degree_point& at, size_t self) -> long {
        auto range = ends.equal_range(key_of(at));
        for (auto it = range.first; it != range.second; ++it)
            if (it->second != self && !used[it->second]) return static_cast<long>(it->second);
        return -1;
    };
    std::vector<degree_line> joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (used[i] || lines[i].size() < 2) continue;
        used[i] = true;
        degree_line line = std::move(lines[i]);
        for (int direction = 0; direction < 2; ++direction) {
            for (;;) {
                if (key_of(line.front()) == key_of(line.back())) break;
                long next = take_partner(line.back(), i);
                if (next < 0) break;
                used[next] = true;
                degree_line& piece = lines[next];
                if (key_of(piece.front()) != key_of(line.back())) std::reverse(piece.begin(), piece.end());
                line.insert(line.end(), piece.begin() + 1, piece.end());
            }
            std::reverse(line.begin(), line.end());
        }
        joined.push_back(std::move(line));
    }
    return joined;
}

std::vector<pixel_line> clip_line(const pixel_line& line, const pixel_box& box) {
    std::vector<pixel_line> pieces;
    for (size_t i = 1; i < line.size(); ++i) {
        double t0, t1;
        if (!clip_segment(line[i - 1], line[i], box, t0, t1)) continue;
        pixel_point from = along(line[i - 1], line[i], t0), to = along(line[i - 1], line[i], t1);
        if (pieces.empty() || t0 > 0 || !same_point(pieces.back().back(), from)) pieces.push_back({from});
        pieces.back().push_back(to);
    }
    bool closed = line.size() > 2 && same_point(line.front(), line.back());
    if (closed && pieces.size() > 1 && same_point(pieces.back().back(), pieces.front().front())) {
        pixel_line& last = pieces.back();
        last.insert(last.end(), pieces.front().begin() + 1, pieces.front().end());
        pieces.front() = std::move(last);
        pieces.pop_back();
    }
    return pieces;
}

bool segment_meets_box(const pixel_point& a, const pixel_point& b, const pixel_box& box) {
    double t0, t1;
    return clip_segment(a, b, box, t0, t1);
}

double line_extent(const pixel_line& line) {
    if (line.empty()) return 0;
    double left = line[0].x, right = left, top = line[0].y, bottom = top;
    for (const pixel_point& p : line) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return std::max(right - left, bottom - top);
}
