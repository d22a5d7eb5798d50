// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/ellipse.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "draw/pixels.h"

namespace {

// The four symmetric points (or row spans) of an ellipse quadrant point (x, y),
// around the centre pixels cx_left/cx_right and cy_top/cy_bottom (equal for odd boxes).
struct ellipse_centre {
    int64_t left, right, top, bottom;
};

void draw_ellipse_points(const pen& p, const ellipse_centre& c, int64_t x, int64_t y, std::vector<int64_t>* extent) {
    if (extent) {
        if (x > (*extent)[y]) (*extent)[y] = x;
        return;
    }
    // Pixel stores may alias anything, so the centre and the pen are taken into
    // locals first, and each of the two rows is tested once.
    int64_t right = c.right + x, left = c.left - x, bottom = c.bottom + y, top = c.top - y;
    uint8_t colour = p.colour;
    uint64_t width = static_cast<uint64_t>(p.width), height = static_cast<uint64_t>(p.height);
    bool right_in = static_cast<uint64_t>(right) < width, left_in = static_cast<uint64_t>(left) < width;
    for (int64_t row : {bottom, top}) {
        if (static_cast<uint64_t>(row) >= height) continue;
        uint8_t* pixels = p.image + row * p.width;
        if (right_in) pixels[right] = colour;
        if (left_in) pixels[left] = colour;
    }
}

// Midpoint ellipse of whole radii rx, ry; with extent, records each row's outer x.
// Its decision values stay within 64 bits while both radii are at most small_radius.
void walk_ellipse(const pen& p, const ellipse_centre& c, int64_t rx, int64_t ry, std::vector<int64_t>* extent) {
    int64_t rx2 = rx * rx, ry2 = ry * ry;
    int64_t x = 0, y = ry;
    int64_t px = 0, py = 2 * rx2 * y;
    // decision values are kept four times their size to stay in whole numbers
    int64_t d = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (px < py) {
        draw_ellipse_points(p, c, x, y, extent);
        ++x;
        px += 2 * ry2;
        if (d < 0) {
            d += 4 * (ry2 + px);
        } else {
            --y;
            py -= 2 * rx2;
            d += 4 * (ry2 + px - py);
        }
    }
    // region 2: d = ry2 (x + 1/2)^2 + rx2 (y - 1)^2 - rx2 ry2, times four
    d = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y >= 0) {
        draw_ellipse_points(p, c, x, y, extent);
        --y;
        py -= 2 * rx2;
        if (d > 0) {
            d += 4 * (rx2 - py);
        } else {
            ++x;
            px += 2 * ry2;
            d += 4 * (rx2 - py + px);
        }
    }
}

const int64_t small_radius = 1024;

// The same midpoint ellipse for radii up to 2^31, found point by point for the
// visible columns and rows only, so that its cost does not grow with its size. Its
// arithmetic is in 128 bits: the largest terms are 4 rx^2 ry^2 < 2^126.
//
// In region 1 (slope below 1, one point a column) the walk's row at column x is
// D(x), the lowest y with F(x, y + 1/2) >= 0, where F(x, y) = ry^2 x^2 + rx^2 y^2 -
// rx^2 ry^2, as long as the curve falls by at most one row a column; that holds up
// to the last column where 2 ry^2 x <= rx^2 (2 D(x) - 1). In region 2 (one point a
// row) the column at row y is E(y), the highest x with F(x - 1/2, y) <= 0, from the
// first row where the walk stands on E and the curve moves by at most one column a
// row, 2 rx^2 y <= ry^2 (2 E(y) - 1). Between those two stretches lies a short one
// near the slope of 1 (about the square root of the radius for a circle), which is
// walked step by step exactly as walk_ellipse does.
struct big_ellipse {
    using wide = __int128;
    wide rx, ry, rx2, ry2;
    int64_t safe_end = 0;             // last column of region 1 given by D
    std::vector<int64_t> tail_rows;   // region 1's rows from safe_end on, walked
    int64_t region1_end = 0;          // columns 0 .. region1_end - 1 belong to region 1
    int64_t region2_top = 0;          // region 2 covers the rows region2_top down to 0
    std::vector<int64_t> head_columns;  // region 2's columns from region2_top, walked
    int64_t locked_row = -1;          // from this row down the column is E(y)

    big_ellipse(int64_t a, int64_t b) : rx(a), ry(b), rx2(wide{a} * a), ry2(wide{b} * b) {
        // the last column where D holds: D is monotone and so is the condition
        int64_t low = 0, high = a;
        while (low < high) {
            int64_t mid = low + (high - low + 1) / 2;
            if (safe1(mid))
                low = mid;
            else
                high = mid - 1;
        }
        safe_end = low;
        // walk from there to the end of region 1
        wide x = safe_end, y = d_row(safe_end);
        wide px = 2 * ry2 * x, py = 2 * rx2 * y;
        wide p = 4 * ry2 * (x + 1) * (x + 1) + rx2 * (2 * y - 1) * (2 * y - 1) - 4 * rx2 * ry2;
        while (px < py) {
            tail_rows.push_back(static_cast<int64_t>(y));
            ++x;
            px += 2 * ry2;
            if (p < 0) {
                p += 4 * (ry2 + px);
            } else {
                --y;
                py -= 2 * rx2;
                p += 4 * (ry2 + px - py);
            }
        }
        region1_end = static_cast<int64_t>(x);
        region2_top = static_cast<int64_t>(y);
        // walk region 2 until the walk stands on E and stays on it
        p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
        while (y >= 0) {
            if (x == e_column(static_cast<int64_t>(y)) && safe2(static_cast<int64_t>(y), static_cast<int64_t>(x))) {
                locked_row = static_cast<int64_t>(y);
                break;
            }
            head_columns.push_back(static_cast<int64_t>(x));
            --y;
            py -= 2 * rx2;
            if (p > 0) {
                p += 4 * (rx2 - py);
            } else {
                ++x;
                px += 2 * ry2;
                p += 4 * (rx2 - py + px);
            }
        }
    }

    // The least y >= 0 with rx^2 (2y + 1)^2 >= 4 ry^2 (rx^2 - x^2).
    int64_t d_row(int64_t x) const {
        wide t = 4 * ry2 * (rx2 - wide{x} * x);
        if (t <= rx2) return 0;
        auto holds = [&](int64_t y) { return rx2 * (2 * wide{y} + 1) * (2 * wide{y} + 1) >= t; };
        long double s = sqrtl(static_cast<long double>(t) / static_cast<long double>(rx2));
        int64_t y = static_cast<int64_t>((s - 1) / 2);
        if (y < 0) y = 0;
        while (y > 0 && holds(y - 1)) --y;
        while (!holds(y)) ++y;
        return y;
    }

    // d_row(x) when it is known to be at most above, as d_row(x - 1) is: stepping down
    // from there costs a step or two a column where the curve falls a row at most.
    int64_t d_row_below(int64_t x, int64_t above) const {
        wide t = 4 * ry2 * (rx2 - wide{x} * x);
        if (t <= rx2) return 0;
        int64_t y = above;
        while (y > 0 && rx2 * (2 * wide{y - 1} + 1) * (2 * wide{y - 1} + 1) >= t) --y;
        return y;
    }

    // The greatest x >= 0 with ry^2 (2x - 1)^2 <= 4 rx^2 (ry^2 - y^2); -1 when none.
    int64_t e_column(int64_t y) const {
        wide u = 4 * rx2 * (ry2 - wide{y} * y);
        if (u < ry2) return -1;
        auto holds = [&](int64_t x) { return ry2 * (2 * wide{x} - 1) * (2 * wide{x} - 1) <= u; };
        long double s = sqrtl(static_cast<long double>(u) / static_cast<long double>(ry2));
        int64_t x = static_cast<int64_t>((s + 1) / 2);
        while (x > 0 && !holds(x)) --x;
        while (holds(x + 1)) ++x;
        return x;
    }

    // e_column(y) when it is known to be at most left, as e_column(y - 1) is.
    int64_t e_column_below(int64_t y, int64_t left) const {
        wide u = 4 * rx2 * (ry2 - wide{y} * y);
        if (u < ry2) return -1;
        int64_t x = left;
        while (x > 0 && ry2 * (2 * wide{x} - 1) * (2 * wide{x} - 1) > u) --x;
        return x;
    }

    bool safe1(int64_t x) const { return 2 * ry2 * x <= rx2 * (2 * wide{d_row(x)} - 1); }
    bool safe2(int64_t y, int64_t x) const { return 2 * rx2 * y <= ry2 * (2 * wide{x} - 1); }

    // The row of region 1's point at column x (0 <= x < region1_end).
    int64_t row_at(int64_t x) const { return x < safe_end ? d_row(x) : tail_rows[x - safe_end]; }

    // The column of region 2's point at row y (0 <= y <= region2_top).
    int64_t column_at(int64_t y) const {
        return y > locked_row ? head_columns[region2_top - y] : e_column(y);
    }

    // The outer column of row y (0 <= y <= ry): the last point of the row's run.
    int64_t extent_at(int64_t y) const {
        if (y <= region2_top) return column_at(y);
        // region 1's rows fall with the columns: the last column still at row y or above
        int64_t low = 0, high = region1_end - 1;
        while (low < high) {
            int64_t mid = low + (high - low + 1) / 2;
            if (row_at(mid) >= y)
                low = mid;
            else
                high = mid - 1;
        }
        return low;
    }
};

// The values v >= 0 for which centre + v or centre - v (one of the two centre
// pixels of its axis) falls within 0 .. size - 1, as at most two ranges in order.
struct visible_ranges {
    int64_t first[2], last[2];
    int count = 0;
};

visible_ranges visible_offsets(int64_t low_centre, int64_t high_centre, int64_t size) {
    // high_centre + v in range: v in [-high_centre, size - 1 - high_centre];
    // low_centre - v in range: v in [low_centre - size + 1, low_centre]
    int64_t a0 = -high_centre, a1 = size - 1 - high_centre;
    int64_t b0 = low_centre - size + 1, b1 = low_centre;
    if (a0 < 0) a0 = 0;
    if (b0 < 0) b0 = 0;
    visible_ranges out;
    auto add = [&](int64_t f, int64_t l) {
        if (f > l) return;
        if (out.count > 0 && f <= out.last[out.count - 1] + 1) {
            if (l > out.last[out.count - 1]) out.last[out.count - 1] = l;
            return;
        }
        out.first[out.count] = f;
        out.last[out.count] = l;
        ++out.count;
    };
    if (a0 <= b0) {
        add(a0, a1);
        add(b0, b1);
    } else {
        add(b0, b1);
        add(a0, a1);
    }
    return out;
}

void draw_big_ellipse(const pen& p, const ellipse_centre& c, int64_t rx, int64_t ry, bool fill) {
    big_ellipse e(rx, ry);
    visible_ranges rows = visible_offsets(c.top, c.bottom, p.height);
    if (fill) {
        for (int r = 0; r < rows.count; ++r) {
            for (int64_t y = rows.first[r]; y <= rows.last[r] && y <= ry; ++y) {
                int64_t x = e.extent_at(y);
                span(p, c.left - x, c.right + x, c.bottom + y);
                if (c.top - y != c.bottom + y) span(p, c.left - x, c.right + x, c.top - y);
            }
        }
        return;
    }
    // Along a run of columns (rows) each point is found from the one before it, which
    // bounds it, not afresh.
    visible_ranges columns = visible_offsets(c.left, c.right, p.width);
    for (int r = 0; r < columns.count; ++r) {
        int64_t row = -1;
        for (int64_t x = columns.first[r]; x <= columns.last[r] && x < e.region1_end; ++x) {
            if (x >= e.safe_end)
                row = e.tail_rows[x - e.safe_end];
            else
                row = row < 0 ? e.d_row(x) : e.d_row_below(x, row);
            draw_ellipse_points(p, c, x, row, nullptr);
        }
    }
    for (int r = 0; r < rows.count; ++r) {
        int64_t column = -1;
        for (int64_t y = rows.first[r]; y <= rows.last[r] && y <= e.region2_top; ++y) {
            if (y > e.locked_row)
                column = e.head_columns[e.region2_top - y];
            else
                column = column < 0 ? e.e_column(y) : e.e_column_below(y, column);
            draw_ellipse_points(p, c, column, y, nullptr);
        }
    }
}

}  // namespace

void draw_ellipse(draw_target& t, int kind, int x1, int y1, int x2, int y2) {
    const pen p = pen_of(t);
    int64_t left = (x1 < x2 ? x1 : x2) + int64_t{t.origin_x}, right = (x1 < x2 ? x2 : x1) + int64_t{t.origin_x};
    int64_t top = (y1 < y2 ? y1 : y2) + int64_t{t.origin_y}, bottom = (y1 < y2 ? y2 : y1) + int64_t{t.origin_y};
    if (right < 0 || left >= p.width || bottom < 0 || top >= p.height) return;
    int64_t rx = (right - left) / 2, ry = (bottom - top) / 2;
    mark_box(t, left, top, right, bottom);
    ellipse_centre c{left + rx, right - rx, top + ry, bottom - ry};
    if (ry == 0) {  // a box one or two pixels high holds a flat run
        span(p, left, right, top);
        span(p, left, right, bottom);
    } else if (rx == 0) {  // and one one or two pixels wide a standing one
        for (int64_t y = top < 0 ? 0 : top; y <= bottom && y < p.height; ++y) {
            plot(p, left, y);
            plot(p, right, y);
        }
    } else if (rx > small_radius || ry > small_radius) {
        draw_big_ellipse(p, c, rx, ry, kind == ellipse_fill);
    } else if (kind == ellipse_fill) {
        std::vector<int64_t> extent(static_cast<size_t>(ry) + 1, -1);
        walk_ellipse(p, c, rx, ry, &extent);
        for (int64_t y = 0; y <= ry; ++y) {
            if (extent[y] < 0) continue;
            span(p, c.left - extent[y], c.right + extent[y], c.bottom + y);
            if (c.top - y != c.bottom + y) span(p, c.left - extent[y], c.right + extent[y], c.top - y);
        }
    } else {
        walk_ellipse(p, c, rx, ry, nullptr);
    }
}
