#include "platform/graphics.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/device.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "platform/screen_texts.h"

screen_buffer screen;

const uint32_t palette_rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {

struct drawing_state {
    int origin_x = 0, origin_y = 0;  // physical pixel of view (0, 0)
    int colour = 15;                 // lines and ellipses
    int64_t pos_x = 0, pos_y = 0;    // current graphics position, view coordinates
    int text_colour = 15;
    int win_top = 1, win_left = 1, win_bottom = screen_rows, win_right = screen_cols;
    int row = 1, col = 1;        // text position within the window, from 1
    bool wrap_pending = false;   // the last character filled the window's last column
};

drawing_state g;

int palette_index(int colour) { return ((colour % 16) + 16) % 16; }

// Sets a pixel when it is on the screen; the caller marks the rows it changed.
inline void plot(int64_t x, int64_t y) {
    if (static_cast<uint64_t>(x) < screen_width && static_cast<uint64_t>(y) < screen_height)
        screen.pixels[y][x] = static_cast<uint8_t>(g.colour);
}

int64_t clamp64(int64_t v, int64_t low, int64_t high) { return v < low ? low : v > high ? high : v; }

// Marks the box of columns x0..x1 and rows y0..y1 (each pair in either order, clamped
// to the screen) as changed.
void mark_box(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (x1 < 0 || x0 >= screen_width || y1 < 0 || y0 >= screen_height) return;
    mark_changed(static_cast<int>(clamp64(x0, 0, screen_width - 1)), static_cast<int>(clamp64(y0, 0, screen_height - 1)),
                 static_cast<int>(clamp64(x1, 0, screen_width - 1)), static_cast<int>(clamp64(y1, 0, screen_height - 1)));
}

// A horizontal run of pixels in physical coordinates, clipped.
void span(int64_t x1, int64_t x2, int64_t y) {
    if (y < 0 || y >= screen_height) return;
    if (x1 < 0) x1 = 0;
    if (x2 > screen_width - 1) x2 = screen_width - 1;
    if (x1 > x2) return;
    memset(&screen.pixels[y][x1], g.colour, static_cast<size_t>(x2 - x1 + 1));
}

// Sets steps + 1 pixels from the screen pixel (x, y) on, every one of them on the
// screen: one step along the major axis each, and one along the minor axis as the
// remainder (from 2 d_minor added a step) reaches 2 d_major.
void walk_line(bool x_major, int64_t x, int64_t y, int s_major, int s_minor, int64_t steps, int64_t d_minor,
               int64_t remainder, int64_t d_major) {
    int64_t major_step = x_major ? s_major : s_major * screen_width;
    int64_t minor_step = x_major ? s_minor * screen_width : s_minor;
    int64_t at = y * screen_width + x;
    uint8_t* pixels = &screen.pixels[0][0];
    uint8_t colour = static_cast<uint8_t>(g.colour);
    int64_t two_minor = 2 * d_minor, carry = 2 * d_major;
    if (x_major && 8 * d_minor <= d_major) {
        // A shallow line is runs of eight pixels or more along a row: each run is set
        // at once, its length (up to the step whose remainder reaches the carry) found
        // by one division.
        for (int64_t left = steps + 1; left > 0;) {
            int64_t run = two_minor == 0 ? left : (carry - remainder + two_minor - 1) / two_minor;
            bool carries = run <= left;
            if (!carries) run = left;
            memset(&pixels[s_major > 0 ? at : at - run + 1], colour, static_cast<size_t>(run));
            at += s_major * run;
            remainder += run * two_minor;
            if (carries) {
                remainder -= carry;
                at += minor_step;
            }
            left -= run;
        }
        return;
    }
    for (int64_t n = steps; n >= 0; --n) {
        pixels[at] = colour;
        remainder += two_minor;
        // without a branch: on slopes near one half a branch would be mispredicted often
        bool carries = remainder >= carry;
        remainder -= carries ? carry : 0;
        at += major_step + (carries ? minor_step : 0);
    }
}

// The pixels of the line (x0, y0)-(x1, y1), physical coordinates, both ends
// included. Step i along the major axis puts the minor coordinate at the nearest
// pixel of the ideal line, so the visible steps can be found directly: only those
// are visited, however far off the screen the ends lie.
void draw_line(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
    int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    bool x_major = dx >= dy;
    int64_t major0 = x_major ? x0 : y0, minor0 = x_major ? y0 : x0;
    int64_t d_major = x_major ? dx : dy, d_minor = x_major ? dy : dx;
    int s_major = x_major ? sx : sy, s_minor = x_major ? sy : sx;
    if (x0 >= 0 && x0 < screen_width && x1 >= 0 && x1 < screen_width && y0 >= 0 && y0 < screen_height && y1 >= 0 &&
        y1 < screen_height) {
        // wholly on the screen, as most lines are: every step is taken
        walk_line(x_major, x0, y0, s_major, s_minor, d_major, d_minor, d_major, d_major);
        mark_changed(static_cast<int>(x0 < x1 ? x0 : x1), static_cast<int>(y0 < y1 ? y0 : y1),
                     static_cast<int>(x0 < x1 ? x1 : x0), static_cast<int>(y0 < y1 ? y1 : y0));
        return;
    }
    int64_t limit = x_major ? screen_width - 1 : screen_height - 1;
    // steps i in [first, last] keep the major coordinate on the screen
    int64_t first, last;
    if (s_major > 0) {
        first = major0 < 0 ? -major0 : 0;
        last = limit - major0 < d_major ? limit - major0 : d_major;
    } else {
        first = major0 > limit ? major0 - limit : 0;
        last = major0 < d_major ? major0 : d_major;
    }
    if (first > last) return;
    if (d_major == 0) {
        plot(x0, y0);
        mark_box(x0, y0, x0, y0);
        return;
    }
    // The minor offset at step i is (2 i d_minor + d_major) / (2 d_major), rounded down,
    // and grows with i: the steps whose minor coordinate is on the screen are found from
    // it directly too, in 128 bits, as coordinates in 32 bits give products past 64.
    using wide = __int128;
    // 128-bit division is slow: numbers that fit in 64 bits, as nearly all do, are
    // divided in 64.
    auto quotient = [](wide n, wide d) -> wide {
        if (n >= INT64_MIN && n <= INT64_MAX && d <= INT64_MAX) return static_cast<int64_t>(n) / static_cast<int64_t>(d);
        return n / d;
    };
    int64_t minor_limit = x_major ? screen_height - 1 : screen_width - 1;
    // offsets k_low..k_high keep the minor coordinate minor0 + s_minor * offset on the screen
    int64_t k_low = s_minor > 0 ? -minor0 : minor0 - minor_limit, k_high = s_minor > 0 ? minor_limit - minor0 : minor0;
    if (k_high < 0) return;
    auto ceil_div = [&](wide n, wide d) { return n >= 0 ? quotient(n + d - 1, d) : -quotient(-n, d); };
    if (k_low > 0) {
        if (d_minor == 0) return;
        wide first_in = ceil_div(wide{2} * d_major * k_low - d_major, wide{2} * d_minor);
        if (first_in > first) first = static_cast<int64_t>(first_in > last ? last + 1 : first_in);
    }
    if (d_minor > 0) {
        wide last_in = ceil_div(wide{2} * d_major * (k_high + 1) - d_major, wide{2} * d_minor) - 1;
        if (last_in < last) last = static_cast<int64_t>(last_in < first ? first - 1 : last_in);
    }
    if (first > last) return;
    wide two_major = wide{2} * d_major;
    wide numerator = wide{2} * first * d_minor + d_major;
    int64_t first_offset = static_cast<int64_t>(quotient(numerator, two_major));
    int64_t remainder = static_cast<int64_t>(numerator - first_offset * two_major);
    int64_t last_offset = static_cast<int64_t>(quotient(wide{2} * last * d_minor + d_major, two_major));
    int64_t major_first = major0 + s_major * first, major_last = major0 + s_major * last;
    int64_t minor_first = minor0 + s_minor * first_offset, minor_last = minor0 + s_minor * last_offset;
    if (x_major)
        walk_line(true, major_first, minor_first, s_major, s_minor, last - first, d_minor, remainder, d_major);
    else
        walk_line(false, minor_first, major_first, s_major, s_minor, last - first, d_minor, remainder, d_major);
    if (x_major)
        mark_box(major_first, minor_first, major_last, minor_last);
    else
        mark_box(minor_first, major_first, minor_last, major_last);
}

// The four symmetric points (or row spans) of an ellipse quadrant point (x, y),
// around the centre pixels cx_left/cx_right and cy_top/cy_bottom (equal for odd boxes).
struct ellipse_centre {
    int64_t left, right, top, bottom;
};

void draw_ellipse_points(const ellipse_centre& c, int64_t x, int64_t y, std::vector<int64_t>* extent) {
    if (extent) {
        if (x > (*extent)[y]) (*extent)[y] = x;
        return;
    }
    // Pixel stores may alias anything, so the centre and the colour are taken into
    // locals first, and each of the two rows is tested once.
    int64_t right = c.right + x, left = c.left - x, bottom = c.bottom + y, top = c.top - y;
    uint8_t colour = static_cast<uint8_t>(g.colour);
    bool right_in = static_cast<uint64_t>(right) < screen_width, left_in = static_cast<uint64_t>(left) < screen_width;
    for (int64_t row : {bottom, top}) {
        if (static_cast<uint64_t>(row) >= screen_height) continue;
        uint8_t* pixels = screen.pixels[row];
        if (right_in) pixels[right] = colour;
        if (left_in) pixels[left] = colour;
    }
}

// Midpoint ellipse of whole radii rx, ry; with extent, records each row's outer x.
// Its decision values stay within 64 bits while both radii are at most small_radius.
void walk_ellipse(const ellipse_centre& c, int64_t rx, int64_t ry, std::vector<int64_t>* extent) {
    int64_t rx2 = rx * rx, ry2 = ry * ry;
    int64_t x = 0, y = ry;
    int64_t px = 0, py = 2 * rx2 * y;
    // decision values are kept four times their size to stay in whole numbers
    int64_t p = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (px < py) {
        draw_ellipse_points(c, x, y, extent);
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
    // region 2: p = ry2 (x + 1/2)^2 + rx2 (y - 1)^2 - rx2 ry2, times four
    p = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y >= 0) {
        draw_ellipse_points(c, x, y, extent);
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

void draw_big_ellipse(const ellipse_centre& c, int64_t rx, int64_t ry, bool fill) {
    big_ellipse e(rx, ry);
    visible_ranges rows = visible_offsets(c.top, c.bottom, screen_height);
    if (fill) {
        for (int r = 0; r < rows.count; ++r) {
            for (int64_t y = rows.first[r]; y <= rows.last[r] && y <= ry; ++y) {
                int64_t x = e.extent_at(y);
                span(c.left - x, c.right + x, c.bottom + y);
                if (c.top - y != c.bottom + y) span(c.left - x, c.right + x, c.top - y);
            }
        }
        return;
    }
    visible_ranges columns = visible_offsets(c.left, c.right, screen_width);
    for (int r = 0; r < columns.count; ++r)
        for (int64_t x = columns.first[r]; x <= columns.last[r] && x < e.region1_end; ++x)
            draw_ellipse_points(c, x, e.row_at(x), nullptr);
    for (int r = 0; r < rows.count; ++r)
        for (int64_t y = rows.first[r]; y <= rows.last[r] && y <= e.region2_top; ++y)
            draw_ellipse_points(c, e.column_at(y), y, nullptr);
}

int window_rows() { return g.win_bottom - g.win_top + 1; }
int window_cols() { return g.win_right - g.win_left + 1; }

void next_text_row() {
    g.col = 1;
    if (g.row < window_rows()) {
        ++g.row;
    } else {
        scroll_cells_up(g.win_top - 1, g.win_left - 1, g.win_bottom - 1, g.win_right - 1);
    }
}

int clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// For each pattern of eight glyph bits, the eight pixel bytes they cover, in memory
// order (the leftmost pixel first).
struct spread_table {
    uint64_t mask[256];
    constexpr spread_table() : mask() {
        for (int bits = 0; bits < 256; ++bits)
            for (int x = 0; x < 8; ++x)
                if (bits & (0x80 >> x)) mask[bits] |= uint64_t{0xFF} << (8 * x);
    }
};

}  // namespace

void paint_cell(int row, int col, uint8_t ch, int colour) {
    if (row < 0 || row >= screen_rows || col < 0 || col >= screen_cols) return;
    // Each glyph row of eight bits becomes eight pixel bytes at once: the bit
    // pattern spread to a byte mask, and the ink colour in every masked byte.
    static constexpr spread_table spread;
    const uint8_t* rows = glyph_rows(ch);
    uint8_t ink = static_cast<uint8_t>(palette_index(colour));
    uint64_t ink_bytes = ink * 0x0101010101010101ull;
    uint8_t* at = &screen.pixels[row * cell_height][col * cell_width];
    for (int y = 0; y < cell_height; ++y, at += screen_width) {
        uint64_t eight = spread.mask[rows[y]] & ink_bytes;
        memcpy(at, &eight, 8);
    }
    screen.cell_char[row][col] = ch;
    screen.cell_colour[row][col] = ink;
    mark_changed(col * cell_width, row * cell_height, col * cell_width + cell_width - 1, row * cell_height + cell_height - 1);
}

void scroll_cells_up(int top, int left, int bottom, int right) {
    int x0 = left * cell_width, width = (right - left + 1) * cell_width;
    for (int row = top; row < bottom; ++row) {
        for (int y = 0; y < cell_height; ++y)
            memmove(&screen.pixels[row * cell_height + y][x0], &screen.pixels[(row + 1) * cell_height + y][x0], width);
        memmove(&screen.cell_char[row][left], &screen.cell_char[row + 1][left], right - left + 1);
        memmove(&screen.cell_colour[row][left], &screen.cell_colour[row + 1][left], right - left + 1);
    }
    for (int y = 0; y < cell_height; ++y) memset(&screen.pixels[bottom * cell_height + y][x0], 0, width);
    memset(&screen.cell_char[bottom][left], 0, right - left + 1);
    memset(&screen.cell_colour[bottom][left], 0, right - left + 1);
    mark_changed(x0, top * cell_height, x0 + width - 1, bottom * cell_height + cell_height - 1);
}

void blank_screen() {
    memset(screen.pixels, 0, sizeof screen.pixels);
    memset(screen.cell_char, 0, sizeof screen.cell_char);
    memset(screen.cell_colour, 0, sizeof screen.cell_colour);
    mark_changed(0, 0, screen_width - 1, screen_height - 1);
}

void reset_graphics() {
    g = drawing_state{};
    blank_screen();
}

int set_graphics_mode() {
    char reason[200];
    if (!load_font(reason, sizeof reason) || !device_open(reason, sizeof reason)) {
        fprintf(stderr, "packetplan: no graphics mode: %s\n", reason);
        return 0;
    }
    reset_graphics();
    return 1;
}

video_config get_video_config() { return {screen_width, screen_height, screen_cols, screen_rows}; }

void set_view_origin(int x, int y) {
    g.origin_x = x;
    g.origin_y = y;
}

int set_color(int colour) {
    int previous = g.colour;
    g.colour = palette_index(colour);
    return previous;
}

void move_to(int x, int y) {
    g.pos_x = x;
    g.pos_y = y;
}

void line_to(int x, int y) {
    draw_line(g.pos_x + g.origin_x, g.pos_y + g.origin_y, int64_t{x} + g.origin_x, int64_t{y} + g.origin_y);
    g.pos_x = x;
    g.pos_y = y;
}

void draw_ellipse(int kind, int x1, int y1, int x2, int y2) {
    int64_t left = (x1 < x2 ? x1 : x2) + int64_t{g.origin_x}, right = (x1 < x2 ? x2 : x1) + int64_t{g.origin_x};
    int64_t top = (y1 < y2 ? y1 : y2) + int64_t{g.origin_y}, bottom = (y1 < y2 ? y2 : y1) + int64_t{g.origin_y};
    if (right < 0 || left >= screen_width || bottom < 0 || top >= screen_height) return;
    int64_t rx = (right - left) / 2, ry = (bottom - top) / 2;
    mark_box(left, top, right, bottom);
    ellipse_centre c{left + rx, right - rx, top + ry, bottom - ry};
    if (ry == 0) {  // a box one or two pixels high holds a flat run
        span(left, right, top);
        span(left, right, bottom);
    } else if (rx == 0) {  // and one one or two pixels wide a standing one
        for (int64_t y = top < 0 ? 0 : top; y <= bottom && y < screen_height; ++y) {
            plot(left, y);
            plot(right, y);
        }
    } else if (rx > small_radius || ry > small_radius) {
        draw_big_ellipse(c, rx, ry, kind == ellipse_fill);
    } else if (kind == ellipse_fill) {
        std::vector<int64_t> extent(static_cast<size_t>(ry) + 1, -1);
        walk_ellipse(c, rx, ry, &extent);
        for (int64_t y = 0; y <= ry; ++y) {
            if (extent[y] < 0) continue;
            span(c.left - extent[y], c.right + extent[y], c.bottom + y);
            if (c.top - y != c.bottom + y) span(c.left - extent[y], c.right + extent[y], c.top - y);
        }
    } else {
        walk_ellipse(c, rx, ry, nullptr);
    }
}

int set_text_color(int colour) {
    int previous = g.text_colour;
    g.text_colour = palette_index(colour);
    return previous;
}

void set_text_position(int row, int col) {
    g.row = clamp(row, 1, window_rows());
    g.col = clamp(col, 1, window_cols());
    g.wrap_pending = false;
}

void out_text(const char* text) {
    note_screen_text(text);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            g.wrap_pending = false;
            next_text_row();
        } else if (*p == '\r') {
            g.wrap_pending = false;
            g.col = 1;
        } else {
            if (g.wrap_pending) {
                g.wrap_pending = false;
                next_text_row();
            }
            paint_cell(g.win_top + g.row - 2, g.win_left + g.col - 2, *p, g.text_colour);
            if (g.col < window_cols())
                ++g.col;
            else
                g.wrap_pending = true;
        }
    }
}

void set_text_window(int top, int left, int bottom, int right) {
    top = clamp(top, 1, screen_rows);
    bottom = clamp(bottom, 1, screen_rows);
    left = clamp(left, 1, screen_cols);
    right = clamp(right, 1, screen_cols);
    g.win_top = top < bottom ? top : bottom;
    g.win_bottom = top < bottom ? bottom : top;
    g.win_left = left < right ? left : right;
    g.win_right = left < right ? right : left;
    g.row = g.col = 1;
    g.wrap_pending = false;
}

void clear_screen(int) { blank_screen(); }
