// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/profile_picture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "draw/ellipse.h"
#include "draw/lines.h"
#include "draw/png.h"
#include "draw/text.h"
#include "forms/output.h"
#include "forms/terrain_cells.h"
#include "platform/files.h"
#include "platform/font.h"

namespace {

// The picture's colours, of the program's sixteen.
const int earth_colour = 8, ground_colour = 6, sight_colour = 15, zone_colour = 11, sixty_colour = 14,
          worst_colour = 12, axis_colour = 7, title_colour = 15, void_colour = 13;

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

// Where the profile stands on the picture: the plot's edges in pixels and the
// heights, in metres, at its bottom and top.
struct profile_frame {
    const path_profile& p;
    double d;  // the path's length
    double low, high;
    int left, right, top, bottom;
};

double bulge_at(const profile_frame& f, size_t i) {
    return earth_bulge_m(f.p.distance_m[i], f.d - f.p.distance_m[i], f.p.k);
}

double zone_at(const profile_frame& f, size_t i) {
    return fresnel_radius_m(f.p.distance_m[i], f.d - f.p.distance_m[i], f.p.frequency_mhz);
}

int x_of(const profile_frame& f, double metres) {
    return f.left + static_cast<int>(std::lround((f.right - f.left) * metres / f.d));
}

// Within the plot: the lower edge of the zone may run below its ground line.
int y_of(const profile_frame& f, double metres) {
    return std::clamp(f.bottom - static_cast<int>(std::lround((f.bottom - f.top) * (metres - f.low) / (f.high - f.low))),
                      f.top, f.bottom);
}

// Heights in feet; the Earth's bulge lifts the ground above a base line that bends
// with it, so that the line of sight stays straight.
profile_frame frame_of(const path_profile& p) {
    profile_frame f{p, p.distance_m.back(), INFINITY, -INFINITY, 10 * cell_width, profile_width - 3 * cell_width,
                    3 * cell_height, 26 * cell_height};
    for (size_t i = 0; i < p.distance_m.size(); ++i) {
        f.low = std::min(f.low, p.ground_m[i]);
        f.high = std::max({f.high, p.ground_m[i] + bulge_at(f, i), line_of_sight_m(p, i) + zone_at(f, i)});
    }
    double pad = (f.high - f.low) * 0.08 + 1;
    f.low -= pad;
    f.high += pad / 2;
    return f;
}

// The ground at each column: the highest sample in it, so that no peak is lost, over
// the Earth's bulge.
void draw_ground(draw_target& picture, const profile_frame& f) {
    const path_profile& p = f.p;
    const size_t n = p.distance_m.size();
    const int columns = f.right - f.left;
    std::vector<double> column_top(columns + 1, -INFINITY), column_base(columns + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        int c = x_of(f, p.distance_m[i]) - f.left;
        column_top[c] = std::max(column_top[c], p.ground_m[i] + bulge_at(f, i));
    }
    for (int c = 0; c <= columns; ++c) {
        double at = f.d * c / columns;
        column_base[c] = f.low + earth_bulge_m(at, f.d - at, p.k);
        if (std::isinf(column_top[c])) {  // between two samples: on the line between them
            double place = at / f.d * (n - 1);
            size_t i = std::min(n - 2, static_cast<size_t>(place));
            double t = place - i;
            column_top[c] = (1 - t) * (p.ground_m[i] + bulge_at(f, i)) + t * (p.ground_m[i + 1] + bulge_at(f, i + 1));
        }
    }
    for (int c = 0; c <= columns; ++c) {
        int base = y_of(f, column_base[c]), ground = y_of(f, column_top[c]);
        line(picture, f.left + c, f.bottom, f.left + c, base, earth_colour);
        if (ground < base) line(picture, f.left + c, base - 1, f.left + c, ground, ground_colour);
    }
}

// The zone, its 60 % line and the line of sight, joined sample to sample, and the
// antennas.
void draw_sight(draw_target& picture, const profile_frame& f) {
    const path_profile& p = f.p;
    const size_t n = p.distance_m.size();
    for (size_t i = 1; i < n; ++i) {
        int x0 = x_of(f, p.distance_m[i - 1]), x1 = x_of(f, p.distance_m[i]);
        double s0 = line_of_sight_m(p, i - 1), s1 = line_of_sight_m(p, i);
        line(picture, x0, y_of(f, s0 + zone_at(f, i - 1)), x1, y_of(f, s1 + zone_at(f, i)), zone_colour);
        line(picture, x0, y_of(f, s0 - zone_at(f, i - 1)), x1, y_of(f, s1 - zone_at(f, i)), zone_colour);
        line(picture, x0, y_of(f, s0 - 0.6 * zone_at(f, i - 1)), x1, y_of(f, s1 - 0.6 * zone_at(f, i)), sixty_colour);
    }
    line(picture, x_of(f, 0), y_of(f, line_of_sight_m(p, 0)), x_of(f, f.d), y_of(f, line_of_sight_m(p, n - 1)),
         sight_colour);
    line(picture, x_of(f, 0), y_of(f, p.ground_m[0]), x_of(f, 0), y_of(f, line_of_sight_m(p, 0)), sight_colour);
    line(picture, x_of(f, f.d), y_of(f, p.ground_m[n - 1]), x_of(f, f.d), y_of(f, line_of_sight_m(p, n - 1)),
         sight_colour);
}

// The worst point: from its ground up to the line of sight, ringed, with its figures
// above the ground and the line of sight there, or below them when the plot's top is
// too near.
void draw_worst(draw_target& picture, const profile_frame& f, const terrain_link& link) {
    const link_figures& figures = link.figures;
    if (std::isnan(figures.clearance.ratio)) return;
    size_t w = figures.clearance.worst;
    int wx = x_of(f, f.p.distance_m[w]), wg = y_of(f, f.p.ground_m[w] + bulge_at(f, w));
    line(picture, wx, wg, wx, y_of(f, line_of_sight_m(f.p, w)), worst_colour);
    set_color(picture, worst_colour);
    draw_ellipse(picture, ellipse_outline, wx - 5, wg - 5, wx + 5, wg + 5);
    char text[200];
    snprintf(text, sizeof text, "worst: %s mi, ground %s ft, clearance %s ft, ratio %s", miles_text(link.worst_miles).c_str(),
             fixed(link.worst_ground_ft, 0).c_str(), fixed(link.worst_clearance_ft, 0).c_str(),
             fixed(figures.clearance.ratio, 2).c_str());
    int len = static_cast<int>(strlen(text));
    int col = std::clamp(wx / cell_width - len / 2, f.left / cell_width, f.right / cell_width - len);
    int above = std::min(wg, y_of(f, line_of_sight_m(f.p, w))) / cell_height - 2;
    int row = above >= 3 ? above : std::min(25, std::max(wg, y_of(f, line_of_sight_m(f.p, w))) / cell_height + 2);
    picture_text(picture, row, col, text, worst_colour);
}

// The span of the samples that touched a void of the DEM, as a band along the foot
// of the plot.
void draw_voids(draw_target& picture, const profile_frame& f, const terrain_link& link) {
    if (link.void_samples == 0) return;
    int x0 = x_of(f, f.p.distance_m[link.void_first]), x1 = std::max(x_of(f, f.p.distance_m[link.void_last]), x0 + 1);
    for (int y = f.bottom - 6; y < f.bottom; ++y) line(picture, x0, y, x1, y, void_colour);
}

// Axes, their ticks and labels: feet up the left, miles from A along the bottom.
void draw_axes(draw_target& picture, const profile_frame& f, const std::string& a) {
    char text[200];
    line(picture, f.left, f.top, f.left, f.bottom, axis_colour);
    line(picture, f.left, f.bottom, f.right, f.bottom, axis_colour);
    double feet_low = f.low / metres_per_foot, feet_high = f.high / metres_per_foot;
    double step = nice_step(feet_high - feet_low, 8);
    for (double ft = std::ceil(feet_low / step) * step; ft <= feet_high; ft += step) {
        int y = y_of(f, ft * metres_per_foot);
        line(picture, f.left - 4, y, f.left, y, axis_colour);
        snprintf(text, sizeof text, "%8.0f", ft);
        picture_text(picture, std::clamp(y / cell_height, 3, 25), 0, text, axis_colour);
    }
    double miles = f.d / metres_per_mile, mile_step = nice_step(miles, 10);
    for (double m = 0; m <= miles + 1e-9; m += mile_step) {
        int x = x_of(f, m * metres_per_mile);
        line(picture, x, f.bottom, x, f.bottom + 4, axis_colour);
        snprintf(text, sizeof text, "%g", m);
        int col = std::clamp(x / cell_width - static_cast<int>(strlen(text)) / 2, 0, profile_width / cell_width - 4);
        picture_text(picture, 26, col, text, axis_colour);
    }
    picture_text(picture, 27, f.left / cell_width, "miles from " + a, axis_colour);
    picture_text(picture, 2, 0, "     feet", axis_colour);
}

// The title with the link's figures, and the legend on the last row.
void draw_title(draw_target& picture, const path_profile& p, const std::string& a, const std::string& b,
                const terrain_link& link) {
    const link_figures& f = link.figures;
    char text[200];
    snprintf(text, sizeof text, "%s to %s: %s miles, %s, margin %s dB, path loss %s dB, clearance %s", a.c_str(),
             b.c_str(), miles_text(link.distance_miles).c_str(), link_verdict_name(f.verdict),
             fixed(f.margin_db, 1).c_str(), fixed(f.path_loss_db, 1).c_str(), verdict_name(f.clearance_verdict));
    picture_text(picture, 0, 1, text, title_colour);
    bool itm = f.model == model_itm;
    snprintf(text, sizeof text, "%.3f MHz, k %.2f, clearance ratio %s, free space %s dB, %s %s dB%s%s", p.frequency_mhz,
             p.k, std::isnan(f.clearance.ratio) ? "-" : fixed(f.clearance.ratio, 2).c_str(),
             fixed(f.free_space_db, 1).c_str(), itm ? "ITM" : "Bullington", fixed(f.diffraction_db, 1).c_str(),
             itm ? ", " : "", itm ? itm_mode_name(f.itm.mode) : "");
    picture_text(picture, 1, 1, text, axis_colour);
    int col = 1;
    for (auto [name, colour] :
         std::initializer_list<std::pair<const char*, int>>{{"line of sight", sight_colour},
                                                            {"first Fresnel zone", zone_colour},
                                                            {"60 % of it", sixty_colour},
                                                            {"ground", ground_colour},
                                                            {"Earth's bulge", earth_colour},
                                                            {"worst point", worst_colour},
                                                            {"voids", void_colour}}) {
        if (colour == void_colour && link.void_samples == 0) break;
        picture_text(picture, 29, col, std::string("\xDB ") + name, colour);
        col += static_cast<int>(strlen(name)) + 5;
    }
}

}  // namespace

void draw_profile_picture(draw_target& picture, const std::string& a, const std::string& b, const path_profile& p,
                          const terrain_link& link) {
    profile_frame frame = frame_of(p);
    draw_ground(picture, frame);
    draw_sight(picture, frame);
    draw_worst(picture, frame, link);
    draw_voids(picture, frame, link);
    draw_axes(picture, frame, a);
    draw_title(picture, p, a, b, link);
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
