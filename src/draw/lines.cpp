// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/lines.h"

#include <cstring>

#include "draw/pixels.h"

namespace {

// Sets steps + 1 pixels from the pixel (x, y) on, every one of them within the
// picture: one step along the major axis each, and one along the minor axis as the
// remainder (from 2 d_minor added a step) reaches 2 d_major.
void walk_line(const pen& p, bool x_major, int64_t x, int64_t y, int s_major, int s_minor, int64_t steps,
               int64_t d_minor, int64_t remainder, int64_t d_major) {
    int64_t major_step = x_major ? s_major : s_major * p.width;
    int64_t minor_step = x_major ? s_minor * p.width : s_minor;
    int64_t at = y * p.width + x;
    uint8_t* pixels = p.image;
    uint8_t colour = p.colour;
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

// The pixels of the line (x0, y0)-(x1, y1), picture coordinates, both ends
// included. Step i along the major axis puts the minor coordinate at the nearest
// pixel of the ideal line, so the visible steps can be found directly: only those
// are visited, however far off the picture the ends lie.
void draw_line(draw_target& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const pen p = pen_of(t);
    int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
    int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    bool x_major = dx >= dy;
    int64_t major0 = x_major ? x0 : y0, minor0 = x_major ? y0 : x0;
    int64_t d_major = x_major ? dx : dy, d_minor = x_major ? dy : dx;
    int s_major = x_major ? sx : sy, s_minor = x_major ? sy : sx;
    if (x0 >= 0 && x0 < p.width && x1 >= 0 && x1 < p.width && y0 >= 0 && y0 < p.height && y1 >= 0 && y1 < p.height) {
        // wholly within the picture, as most lines are: every step is taken
        walk_line(p, x_major, x0, y0, s_major, s_minor, d_major, d_minor, d_major, d_major);
        mark_changed(t, static_cast<int>(x0 < x1 ? x0 : x1), static_cast<int>(y0 < y1 ? y0 : y1),
                     static_cast<int>(x0 < x1 ? x1 : x0), static_cast<int>(y0 < y1 ? y1 : y0));
        return;
    }
    int64_t limit = x_major ? p.width - 1 : p.height - 1;
    // steps i in [first, last] keep the major coordinate within the picture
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
        plot(p, x0, y0);
        mark_box(t, x0, y0, x0, y0);
        return;
    }
    // The minor offset at step i is (2 i d_minor + d_major) / (2 d_major), rounded down,
    // and grows with i: the steps whose minor coordinate is within the picture are found
    // from it directly too, in 128 bits, as coordinates in 32 bits give products past 64.
    using wide = __int128;
    // 128-bit division is slow: numbers that fit in 64 bits, as nearly all do, are
    // divided in 64.
    auto quotient = [](wide n, wide d) -> wide {
        if (n >= INT64_MIN && n <= INT64_MAX && d <= INT64_MAX) return static_cast<int64_t>(n) / static_cast<int64_t>(d);
        return n / d;
    };
    int64_t minor_limit = x_major ? p.height - 1 : p.width - 1;
    // offsets k_low..k_high keep the minor coordinate minor0 + s_minor * offset within the picture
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
        walk_line(p, true, major_first, minor_first, s_major, s_minor, last - first, d_minor, remainder, d_major);
    else
        walk_line(p, false, minor_first, major_first, s_major, s_minor, last - first, d_minor, remainder, d_major);
    if (x_major)
        mark_box(t, major_first, minor_first, major_last, minor_last);
    else
        mark_box(t, minor_first, major_first, minor_last, major_last);
}

}  // namespace

void line_to(draw_target& t, int x, int y) {
    draw_line(t, t.pos_x + t.origin_x, t.pos_y + t.origin_y, int64_t{x} + t.origin_x, int64_t{y} + t.origin_y);
    t.pos_x = x;
    t.pos_y = y;
}
