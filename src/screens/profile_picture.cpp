// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/profile_picture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/figure_text.h"
#include "draw/ellipse.h"
#include "draw/lines.h"
#include "draw/png.h"
#include "draw/text.h"
#include "platform/files.h"
#include "platform/font.h"
#include "radio/link_judgement.h"

namespace {

// The picture's colours, of the program's sixteen.
const int earth_colour = 8, ground_colour = 6, sight_colour = 15, zone_colour = 11, sixty_colour = 14,
          worst_colour = 12, mast_colour = 9, void_colour = 13, axis_colour = 7, title_colour = 15;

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

// A piece of a sentence where it stands in rows of the picture: its row (from the
// sentence's first), its column (from the sentence's first), and its text with what
// follows it in its row.
struct placed_piece {
    int row, col;
    std::string text;
};

// Pieces of a sentence in rows of at most width characters, joined by gap: a piece
// that would run past a row's end begins the next row, the gap's mark (the gap
// without its blanks) ending the row before. A piece wider than a row is cut off at
// its end, and the sentence ends there.
std::vector<placed_piece> flow(const std::vector<std::string>& pieces, const std::string& gap, int width) {
    std::string mark = gap.substr(0, gap.find_last_not_of(' ') + 1);
    std::vector<placed_piece> placed;
    int row = 0, col = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The room a piece needs: its text, and the mark when a row might end after it.
        int need = static_cast<int>(pieces[i].size() + (i + 1 < pieces.size() ? mark.size() : 0));
        if (col > 0) {
            if (col + static_cast<int>(gap.size()) + need <= width) {
                placed.back().text += gap;
                col += static_cast<int>(gap.size());
            } else {
                placed.back().text += mark;
                ++row;
                col = 0;
            }
        }
        placed.push_back({row, col, pieces[i]});
        if (need > width - col) {
            placed.back().text.resize(std::max(0, width - col));
            break;
        }
        col += static_cast<int>(pieces[i].size());
    }
    return placed;
}

int rows_of(const std::vector<placed_piece>& placed) { return placed.empty() ? 0 : placed.back().row + 1; }

// A step of 1, 2 or 5 times a power of ten that cuts span into about parts pieces.
double nice_step(double span, int parts) {
    double raw = span / parts, power = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

// Where the profile stands on the picture: the plot's edges in pixels and the
// heights, in metres, at its bottom and top; the rows of text above and below it.
struct profile_frame {
    const path_profile& p;
    double d;  // the path's length
    double low, high;
    int left, right, top, bottom;
    int top_row;      // the first row beside the plot, below the title and the unit of the heights
    int label_row;    // the miles along the bottom, the row below the plot; below it the sites' names
    int legend_row;   // the legend's first row, to the last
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
// with it, so that the line of sight stays straight. The plot fills the picture
// between the title's rows and the unit of the heights above it, and the miles and
// the legend's rows below it.
profile_frame frame_of(const draw_target& picture, const path_profile& p, int title_rows, int legend_rows) {
    int top_row = title_rows + 1, label_row = picture.rows - legend_rows - 2;
    profile_frame f{p,
                    p.distance_m.back(),
                    INFINITY,
                    -INFINITY,
                    10 * cell_width,
                    picture.width - 3 * cell_width,
                    top_row * cell_height,
                    label_row * cell_height,
                    top_row,
                    label_row,
                    picture.rows - legend_rows};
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

// The zone, its 60 % line and the line of sight, joined sample to sample.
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
}

// The antenna of an end as a mast: two pixels wide from the ground (over the bulge,
// which is 0 at the ends) up to the antenna, inward of the plot's edge at x, with its
// element across the top; inward is +1 at A, -1 at B.
void draw_mast(draw_target& picture, const profile_frame& f, size_t i, int inward) {
    int x = x_of(f, f.p.distance_m[i]), foot = y_of(f, f.p.ground_m[i]), top = y_of(f, line_of_sight_m(f.p, i));
    for (int dx : {inward, 2 * inward}) line(picture, x + dx, foot, x + dx, top, mast_colour);
    int tip = x + 3 * inward / 2;
    line(picture, std::clamp(tip - 4, f.left, f.right), top, std::clamp(tip + 4, f.left, f.right), top, mast_colour);
}

void draw_masts(draw_target& picture, const profile_frame& f) {
    draw_mast(picture, f, 0, 1);
    draw_mast(picture, f, f.p.distance_m.size() - 1, -1);
}

// Whether the cells of a text of len characters at (row, col), and a pixel around
// them, hold nothing drawn: no pixel there is other than colour 0. The pixel around
// keeps a text from touching a curve, and a curve that ran through the cells would
// cross it.
bool cells_blank(const draw_target& t, int row, int col, int len) {
    if (row < 0 || row >= t.rows || col < 0 || col + len > t.cols) return false;
    int x0 = std::max(0, col * cell_width - 1), x1 = std::min(t.width, (col + len) * cell_width + 1);
    int y0 = std::max(0, row * cell_height - 1), y1 = std::min(t.height, (row + 1) * cell_height + 1);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* at = t.image + static_cast<size_t>(y) * t.width;
        if (std::any_of(at + x0, at + x1, [](uint8_t c) { return c != 0; })) return false;
    }
    return true;
}

// The worst point: from its ground up to the line of sight, ringed.
void draw_worst(draw_target& picture, const profile_frame& f, const terrain_link& link) {
    const link_figures& figures = link.figures;
    if (std::isnan(figures.clearance.ratio)) return;
    size_t w = figures.clearance.worst;
    int wx = x_of(f, f.p.distance_m[w]), wg = y_of(f, f.p.ground_m[w] + bulge_at(f, w));
    line(picture, wx, wg, wx, y_of(f, line_of_sight_m(f.p, w)), worst_colour);
    set_color(picture, worst_colour);
    draw_ellipse(picture, ellipse_outline, wx - 5, wg - 5, wx + 5, wg + 5);
}

// The worst point's figures, drawn after everything else of the plot, where they cover
// nothing drawn: in the plot's row nearest above the worst point (then below it) whose
// cells are blank, as near its column as they can stand; else in the row above the
// plot, beside the unit of the heights, where no curve runs.
void draw_worst_label(draw_target& picture, const profile_frame& f, const terrain_link& link) {
    const link_figures& figures = link.figures;
    if (std::isnan(figures.clearance.ratio)) return;
    size_t w = figures.clearance.worst;
    int wx = x_of(f, f.p.distance_m[w]), wg = y_of(f, f.p.ground_m[w] + bulge_at(f, w));
    char text[200];
    snprintf(text, sizeof text, "worst: %s mi, ground %s ft, clearance %s ft, ratio %s", miles_text(link.worst_miles).c_str(),
             fixed(link.worst_ground_ft, 0).c_str(), fixed(link.worst_clearance_ft, 0).c_str(),
             fixed(figures.clearance.ratio, 2).c_str());
    int len = static_cast<int>(strlen(text)), first = f.left / cell_width + 1;
    int last = std::max(first, f.right / cell_width - len);
    int centred = std::clamp(wx / cell_width - len / 2, first, last);
    int near = std::clamp(std::min(wg, y_of(f, line_of_sight_m(f.p, w))) / cell_height - 1, f.top_row, f.label_row - 1);
    std::vector<int> rows;
    for (int row = near; row >= f.top_row; --row) rows.push_back(row);
    for (int row = near + 1; row < f.label_row; ++row) rows.push_back(row);
    for (int row : rows)
        for (int shift = 0; shift <= last - first; ++shift)
            for (int col : {centred - shift, centred + shift})
                if (col >= first && col <= last && cells_blank(picture, row, col, len)) {
                    picture_text(picture, row, col, text, worst_colour);
                    return;
                }
    picture_text(picture, f.top_row - 1, std::max(first, centred), text, worst_colour);
}

// The span of the samples that touched a void of the DEM, as a band along the foot
// of the plot.
void draw_voids(draw_target& picture, const profile_frame& f, const terrain_link& link) {
    if (link.void_samples == 0) return;
    int x0 = x_of(f, f.p.distance_m[link.void_first]), x1 = std::max(x_of(f, f.p.distance_m[link.void_last]), x0 + 1);
    for (int y = f.bottom - 6; y < f.bottom; ++y) line(picture, x0, y, x1, y, void_colour);
}

// Axes, their ticks and labels: feet up the left, miles from A along the bottom.
void draw_axes(draw_target& picture, const profile_frame& f) {
    char text[200];
    line(picture, f.left, f.top, f.left, f.bottom, axis_colour);
    line(picture, f.left, f.bottom, f.right, f.bottom, axis_colour);
    double feet_low = f.low / metres_per_foot, feet_high = f.high / metres_per_foot;
    double step = nice_step(feet_high - feet_low, 8);
    for (double ft = std::ceil(feet_low / step) * step; ft <= feet_high; ft += step) {
        int y = y_of(f, ft * metres_per_foot);
        line(picture, f.left - 4, y, f.left, y, axis_colour);
        snprintf(text, sizeof text, "%8.0f", ft);
        picture_text(picture, std::clamp(y / cell_height, f.top_row, f.label_row - 1), 0, text, axis_colour);
    }
    double miles = f.d / metres_per_mile, mile_step = nice_step(miles, 10);
    for (double m = 0; m <= miles + 1e-9; m += mile_step) {
        int x = x_of(f, m * metres_per_mile);
        line(picture, x, f.bottom, x, f.bottom + 4, axis_colour);
        snprintf(text, sizeof text, "%g", m);
        int col = std::clamp(x / cell_width - static_cast<int>(strlen(text)) / 2, 0, picture.cols - 4);
        picture_text(picture, f.label_row, col, text, axis_colour);
    }
    picture_text(picture, f.top_row - 1, 0, "     feet", axis_colour);
}

// The sites' names under the ends of the plot, a's from its left edge and b's to its
// right one, and between them what the miles count from.
void draw_site_names(draw_target& picture, const profile_frame& f, const std::string& a, const std::string& b) {
    int row = f.label_row + 1, left = f.left / cell_width, right = f.right / cell_width;
    int b_col = std::max(left + static_cast<int>(a.size()) + 1, right + 1 - static_cast<int>(b.size()));
    std::string miles = "miles from " + a;
    int room = b_col - (left + static_cast<int>(a.size()));
    if (static_cast<int>(miles.size()) + 2 <= room)
        picture_text(picture, row, left + static_cast<int>(a.size()) + (room - static_cast<int>(miles.size())) / 2,
                     miles, axis_colour);
    picture_text(picture, row, left, a, mast_colour);
    picture_text(picture, row, b_col, b, mast_colour);
}

// The antenna heights that would clear the path, each with the other end's kept.
std::string clear_heights_text(const std::string& a, const std::string& b, const link_figures& f) {
    auto feet = [](int height) {
        return height < 0 ? "more than " + std::to_string(clear_height_limit_ft) + " ft" : std::to_string(height) + " ft";
    };
    return "clear with " + feet(f.clear_height_a_ft) + " at " + a + " or " + feet(f.clear_height_b_ft) + " at " + b;
}

// The title in rows from the picture's first: the names, the distance, the link's
// verdict by its margin, the margin, the path loss, the clearance of the first Fresnel
// zone and the heights that would clear it; then, in a colour of their own, the
// frequency and the figures of the path.
struct profile_title {
    std::vector<placed_piece> names, figures;
    int rows() const { return rows_of(names) + rows_of(figures); }
};

profile_title title_of(const draw_target& picture, const path_profile& p, const std::string& a, const std::string& b,
                       const terrain_link& link) {
    const link_figures& f = link.figures;
    char frequency[40], k[40];
    snprintf(frequency, sizeof frequency, "%.3f MHz", p.frequency_mhz);
    snprintf(k, sizeof k, "k %.2f", p.k);
    int width = picture.cols - 1;
    std::vector<std::string> figures = {
        frequency, k, "clearance ratio " + (std::isnan(f.clearance.ratio) ? std::string("-") : fixed(f.clearance.ratio, 2)),
        "free space " + fixed(f.free_space_db, 1) + " dB",
        std::string(f.model == model_itm ? "ITM " : "Bullington ") + fixed(f.diffraction_db, 1) + " dB"};
    if (f.model == model_itm) figures.push_back(itm_mode_name(f.itm.mode));
    return {flow({a + " to " + b + ": " + miles_text(link.distance_miles) + " miles", link_verdict_name(f.verdict),
                  "margin " + fixed(f.margin_db, 1) + " dB", "path loss " + fixed(f.path_loss_db, 1) + " dB",
                  std::string("Fresnel zone ") + verdict_name(f.clearance_verdict), clear_heights_text(a, b, f)},
                 ", ", width),
            flow(figures, ", ", width)};
}

void draw_title(draw_target& picture, const profile_title& title) {
    for (const placed_piece& piece : title.names) picture_text(picture, piece.row, 1 + piece.col, piece.text, title_colour);
    int below = rows_of(title.names);
    for (const placed_piece& piece : title.figures)
        picture_text(picture, below + piece.row, 1 + piece.col, piece.text, axis_colour);
}

// The legend, to the picture's last row: a block of each part's colour and its name in
// the axes' light grey, which reads on the black whatever the part's colour; the voids
// only when the path touched any.
const std::pair<const char*, int> legend_parts[] = {
    {"line of sight", sight_colour}, {"first Fresnel zone", zone_colour}, {"60 % of it", sixty_colour},
    {"ground", ground_colour},       {"Earth's bulge", earth_colour},     {"worst point", worst_colour},
    {"antenna", mast_colour},        {"voids", void_colour}};

std::vector<placed_piece> legend_of(const draw_target& picture, const terrain_link& link) {
    std::vector<std::string> names;
    for (auto [name, colour] : legend_parts)
        if (colour != void_colour || link.void_samples > 0) names.push_back(std::string("\xDB ") + name);
    return flow(names, "   ", picture.cols - 1);
}

void draw_legend(draw_target& picture, const profile_frame& f, const std::vector<placed_piece>& legend) {
    for (size_t i = 0; i < legend.size(); ++i) {
        const std::string& text = legend[i].text;
        int row = f.legend_row + legend[i].row, col = 1 + legend[i].col;
        picture_text(picture, row, col, text.substr(0, 1), legend_parts[i].second);
        picture_text(picture, row, col + 1, text.substr(1, text.find("   ") - 1), axis_colour);
    }
}

}  // namespace

void draw_profile_picture(draw_target& picture, const std::string& a, const std::string& b, const path_profile& p,
                          const terrain_link& link) {
    profile_title title = title_of(picture, p, a, b, link);
    std::vector<placed_piece> legend = legend_of(picture, link);
    profile_frame frame = frame_of(picture, p, title.rows(), rows_of(legend));
    draw_ground(picture, frame);
    draw_sight(picture, frame);
    draw_masts(picture, frame);
    draw_worst(picture, frame, link);
    draw_voids(picture, frame, link);
    draw_axes(picture, frame);
    draw_site_names(picture, frame, a, b);
    draw_title(picture, title);
    draw_legend(picture, frame, legend);
    draw_worst_label(picture, frame, link);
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
