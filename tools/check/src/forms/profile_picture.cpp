// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/profile_picture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "draw/ellipse.h"
#include "draw/lines.h"
#include "draw/png.h"
#include "draw/text.h"
#include "forms/output.h"
#include "platform/files.h"
#include "platform/font.h"
#include "forms/terrain_cells.h"

namespace {

// The picture's colours, of the program's sixteen.
const int earth_colour = 8, ground_colour = 6, sight_colour = 15, zone_colour = 11, sixty_colour = 14,
          worst_colour = 12, axis_colour = 7, title_colour = 15;

void line(draw_target& t, int x0, int y0, int x1, int y1, int colour) {
    set_color(t, colour);
    move_to(t, x0, y0);
    line_to(t, x1, y1);
}

// Text at the cell (row, col), from 0: what falls off the picture is cut off, never
// wrapped to the next row.
void picture_text(draw_target& t, int row, int col, const std::string& text, int colour) {
    if (row < 0 || row >= t.rows) return;
    int from = std::max(0, -col), to = std::min<int>(static_cast<int>(text.size()), t.cols - col);
    for (int i = from; i < to; ++i) paint_cell(t, row, col + i, static_cast<uint8_t>(text[i]), colour);
}

// A step of 1, 2 or 5 times a power of ten that cuts span into about parts pieces.
double nice_step(double span, int parts) {
    double raw = span / parts, power = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

}  // namespace

void draw_profile_picture(draw_target& picture, const std::string& a, const std::string& b, const path_profile& p,
                          const terrain_link& link) {
    const size_t n = p.distance_m.size();
    const double d = p.distance_m.back();
    const link_figures& f = link.figures;
    auto bulge = [&](size_t i) { return earth_bulge_m(p.distance_m[i], d - p.distance_m[i], p.k); };
    auto zone = [&](size_t i) { return fresnel_radius_m(p.distance_m[i], d - p.distance_m[i], p.frequency_mhz); };
    // Heights in feet; the Earth's bulge lifts the ground above a base line that
    // bends with it, so that the line of sight stays straight.
    double low = INFINITY, high = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
        low = std::min(low, p.ground_m[i]);
        high = std::max({high, p.ground_m[i] + bulge(i), line_of_sight_m(p, i) + zone(i)});
    }
    double pad = (high - low) * 0.08 + 1;
    low -= pad;
    high += pad / 2;
    const int left = 10 * cell_width, right = profile_width - 3 * cell_width;
    const int top = 3 * cell_height, bottom = 26 * cell_height;
    auto x_of = [&](double metres) { return left + static_cast<int>(std::lround((right - left) * metres / d)); };
    // Within the plot: the lower edge of the zone may run below its ground line.
    auto y_of = [&](double metres) {
        return std::clamp(bottom - static_cast<int>(std::lround((bottom - top) * (metres - low) / (high - low))), top,
                          bottom);
    };
    // The ground at each column: the highest sample in it, so that no peak is lost.
    std::vector<double> column_top(right - left + 1, -INFINITY), column_base(right - left + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        int c = x_of(p.distance_m[i]) - left;
        column_top[c] = std::max(column_top[c], p.ground_m[i] + bulge(i));
    }
    for (int c = 0; c <= right - left; ++c) {
        double at = d * c / (right - left);
        column_base[c] = low + earth_bulge_m(at, d - at, p.k);
        if (std::isinf(column_top[c])) {  // between two samples: on the line between them
            double place = at / d * (n - 1);
            size_t i = std::min(n - 2, static_cast<size_t>(place));
            double t = place - i;
            column_top[c] = (1 - t) * (p.ground_m[i] + bulge(i)) + t * (p.ground_m[i + 1] + bulge(i + 1));
        }
    }
    size_t w = f.clearance.worst;
    char text[200];
    for (int c = 0; c <= right - left; ++c) {
        int base = y_of(column_base[c]), ground = y_of(column_top[c]);
        line(picture, left + c, bottom, left + c, base, earth_colour);
        if (ground < base) line(picture, left + c, base - 1, left + c, ground, ground_colour);
    }
    // The zone, its 60 % line and the line of sight, joined sample to sample.
    for (size_t i = 1; i < n; ++i) {
        int x0 = x_of(p.distance_m[i - 1]), x1 = x_of(p.distance_m[i]);
        double s0 = line_of_sight_m(p, i - 1), s1 = line_of_sight_m(p, i);
        line(picture, x0, y_of(s0 + zone(i - 1)), x1, y_of(s1 + zone(i)), zone_colour);
        line(picture, x0, y_of(s0 - zone(i - 1)), x1, y_of(s1 - zone(i)), zone_colour);
        line(picture, x0, y_of(s0 - 0.6 * zone(i - 1)), x1, y_of(s1 - 0.6 * zone(i)), sixty_colour);
    }
    line(picture, x_of(0), y_of(line_of_sight_m(p, 0)), x_of(d), y_of(line_of_sight_m(p, n - 1)), sight_colour);
    // The antennas.
    line(picture, x_of(0), y_of(p.ground_m[0]), x_of(0), y_of(line_of_sight_m(p, 0)), sight_colour);
    line(picture, x_of(d), y_of(p.ground_m[n - 1]), x_of(d), y_of(line_of_sight_m(p, n - 1)), sight_colour);
    // The worst point: from its ground up to the line of sight, and ringed.
    if (!std::isnan(f.clearance.ratio)) {
        int wx = x_of(p.distance_m[w]), wg = y_of(p.ground_m[w] + bulge(w));
        line(picture, wx, wg, wx, y_of(line_of_sight_m(p, w)), worst_colour);
        set_color(picture, worst_colour);
        draw_ellipse(picture, ellipse_outline, wx - 5, wg - 5, wx + 5, wg + 5);
        snprintf(text, sizeof text, "worst: %s mi, ground %s ft, clearance %s ft, ratio %s",
                 miles_text(link.worst_miles).c_str(), fixed(link.worst_ground_ft, 0).c_str(),
                 fixed(link.worst_clearance_ft, 0).c_str(), fixed(f.clearance.ratio, 2).c_str());
        int len = static_cast<int>(strlen(text));
        // above the ground and the line of sight there, or below them when the
        // plot's top is too near
        int col = std::clamp(wx / cell_width - len / 2, left / cell_width, right / cell_width - len);
        int above = std::min(wg, y_of(line_of_sight_m(p, w))) / cell_height - 2;
        int row = above >= 3 ? above : std::min(25, std::max(wg, y_of(line_of_sight_m(p, w))) / cell_height + 2);
        picture_text(picture, row, col, text, worst_colour);
    }
    // Axes, their ticks and labels.
    line(picture, left, top, left, bottom, axis_colour);
    line(picture, left, bottom, right, bottom, axis_colour);
    double feet_low = low / metres_per_foot, feet_high = high / metres_per_foot;
    double step = nice_step(feet_high - feet_low, 8);
    for (double ft = std::ceil(feet_low / step) * step; ft <= feet_high; ft += step) {
        int y = y_of(ft * metres_per_foot);
        line(picture, left - 4, y, left, y, axis_colour);
        snprintf(text, sizeof text, "%8.0f", ft);
        picture_text(picture, std::clamp(y / cell_height, 3, 25), 0, text, axis_colour);
    }
    double miles = d / metres_per_mile, mile_step = nice_step(miles, 10);
    for (double m = 0; m <= miles + 1e-9; m += mile_step) {
        int x = x_of(m * metres_per_mile);
        line(picture, x, bottom, x, bottom + 4, axis_colour);
        snprintf(text, sizeof text, "%g", m);
        int col = std::clamp(x / cell_width - static_cast<int>(strlen(text)) / 2, 0, profile_width / cell_width - 4);
        picture_text(picture, 26, col, text, axis_colour);
    }
    picture_text(picture, 27, left / cell_width, "miles from " + a, axis_colour);
    picture_text(picture, 2, 0, "     feet", axis_colour);
    // The title and the legend.
    snprintf(text, sizeof text, "%s to %s: %s miles, %s, path loss %s dB, margin %s dB", a.c_str(), b.c_str(),
             miles_text(link.distance_miles).c_str(), verdict_name(f.verdict), fixed(f.path_loss_db, 1).c_str(),
             fixed(f.margin_db, 1).c_str());
    picture_text(picture, 0, 1, text, title_colour);
    snprintf(text, sizeof text, "%.3f MHz, k %.2f, clearance ratio %s, free space %s dB, diffraction %s dB",
             p.frequency_mhz, p.k, std::isnan(f.clearance.ratio) ? "-" : fixed(f.clearance.ratio, 2).c_str(),
             fixed(f.free_space_db, 1).c_str(), fixed(f.diffraction_db, 1).c_str());
    picture_text(picture, 1, 1, text, axis_colour);
    int col = 1;
    for (auto [name, colour] :
         std::initializer_list<std::pair<const char*, int>>{{"line of sight", sight_colour},
                                                            {"first Fresnel zone", zone_colour},
                                                            {"60 % of it", sixty_colour},
                                                            {"ground", ground_colour},
                                                            {"Earth's bulge", earth_colour},
                                                            {"worst point", worst_colour}}) {
        picture_text(picture, 29, col, std::string("\xDB ") + name, colour);
        col += static_cast<int>(strlen(name)) + 5;
    }
}

bool draw_profile(const std::string& a, const std::string& b, const path_profile& profile, const terrain_link& link,
                  const std::string& path, std::string& error) {
    draw_font font;
    char reason[200];
    if (!load_font(font, reason, sizeof reason)) {
        error = "cannot draw the picture: the program's font cannot be read";
        return false;
    }
    draw_canvas picture(profile_width, profile_height, font);
    draw_profile_picture(picture, a, b, profile, link);
    std::string bytes;
    int failed = encode_png(picture, bytes) ? replace_file_content(path.c_str(), bytes) : ENOMEM;
    if (failed) {
        error = "cannot write the picture " + path + ": " + file_error_text(failed);
        return false;
    }
    return true;
}
