// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/relay_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/state.h"
#include "draw/png.h"
#include "draw/target.h"
#include "forms/map_picture.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"
#include "radio/units.h"

namespace {

const int path_colour = 15, best_colour = 13, legend_colour = 15;
const uint32_t unheard_rgb = 0x505050;  // a hop that fails: margin below 0 dB
const uint32_t legend_ground_rgb = 0x000000;

// The colour scale of the weaker hop's margin: red at the scale's low end through
// yellow to green at its high end (ColorBrewer's RdYlGn, Cynthia Brewer, colorbrewer2.org).
const uint32_t scale_stops[] = {0xd73027, 0xfc8d59, 0xfee08b, 0xd9ef8b, 0x91cf60, 0x1a9850};

uint32_t on_scale(double t) {
    t = std::clamp(t, 0.0, 1.0) * (std::size(scale_stops) - 1);
    size_t i = std::min(static_cast<size_t>(t), std::size(scale_stops) - 2);
    double f = t - i;
    uint32_t a = scale_stops[i], b = scale_stops[i + 1], mixed = 0;
    for (int shift : {16, 8, 0}) {
        double x = ((a >> shift) & 0xFF) * (1 - f) + ((b >> shift) & 0xFF) * f;
        mixed |= static_cast<uint32_t>(std::lround(x)) << shift;
    }
    return mixed;
}

// The range of the scale: from 0 dB to the best weaker hop's margin, rounded up to a
// whole step of the legend's; a tenth of a dB at least.
struct margin_scale {
    double top = 1, step = 1;
};

margin_scale scale_of(const relay_answer& answer) {
    double best = 0;
    for (const relay_candidate& c : answer.candidates)
        if (c.judged && std::isfinite(c.weaker)) best = std::max(best, static_cast<double>(c.weaker));
    margin_scale s;
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0}) {
        s.step = step;
        if (best / step <= 5) break;
    }
    s.top = std::max(s.step, std::ceil(best / s.step) * s.step);
    return s;
}

uint32_t candidate_rgb(const relay_candidate& c, const margin_scale& s) {
    return c.weaker < 0 ? unheard_rgb : on_scale(c.weaker / s.top);
}

// A picture in true colour: the screen's pixels in the palette's colours.
struct true_picture {
    int width, height;
    std::vector<uint32_t> pixels;
    void fill(int x0, int y0, int x1, int y1, uint32_t rgb) {
        for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) pixels[static_cast<size_t>(y) * width + x] = rgb;
    }
};

std::vector<uint8_t> screen_copy(int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    copy_screen_into(pixels.data(), w, h, 0, 0);
    return pixels;
}

// Each candidate a square of the grid's spacing northward there, in the colour of its
// weaker hop, on the pixels the map left blank, so that the map's lines and names stay
// over them; the worse drawn first, so that the better places among them stay in sight.
void paint_candidates(const relay_answer& answer, const margin_scale& scale, const std::vector<uint8_t>& map,
                      true_picture& picture) {
    const std::vector<relay_candidate>& candidates = answer.candidates;
    int half = 0;
    if (!candidates.empty()) {
        lat_lon at = candidates[candidates.size() / 2].at;
        view_point here = position_on_screen(at);
        const double miles_per_degree = earth_radius_miles * M_PI / 180;  // along a meridian
        view_point north = position_on_screen({at.lat + answer.grid_m / metres_per_mile / miles_per_degree, at.lon});
        half = std::abs(north.y - here.y) / 2;
    }
    std::vector<size_t> order;
    for (size_t k = 0; k < candidates.size(); ++k)
        if (candidates[k].judged) order.push_back(k);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return ranks_before(candidates[y], candidates[x]); });
    int ox = state.screen_maxx / 2, oy = state.screen_maxy / 2;
    for (size_t k : order) {
        view_point v = position_on_screen(candidates[k].at);
        uint32_t rgb = candidate_rgb(candidates[k], scale);
        for (int y = std::max(0, v.y + oy - half); y <= std::min(picture.height - 1, v.y + oy + half); ++y)
            for (int x = std::max(0, v.x + ox - half); x <= std::min(picture.width - 1, v.x + ox + half); ++x) {
                size_t i = static_cast<size_t>(y) * picture.width + x;
                if (map[i] == 0) picture.pixels[i] = rgb;
            }
    }
}

// The text in a colour at a text cell, from 1.
void text_at(int row, int col, const std::string& text, int colour) {
    video_config screen = get_video_config();
    if (row < 1 || row > screen.text_rows || col < 1 || col > screen.text_cols) return;
    set_text_window(1, 1, screen.text_rows, screen.text_cols);
    set_text_color(colour);
    set_text_position(row, col);
    out_text(text.substr(0, static_cast<size_t>(screen.text_cols - col + 1)).c_str());
}

// The best places ringed, each numbered beside its ring on a black cell.
void draw_best(const relay_answer& answer, true_picture& picture) {
    video_config screen = get_video_config();
    for (size_t i = 0; i < answer.best.size(); ++i) {
        view_point v = position_on_screen(answer.candidates[answer.best[i].candidate].at);
        set_color(best_colour);
        draw_ellipse(ellipse_outline, v.x - 6, v.y - 6, v.x + 6, v.y + 6);
        // view coordinates are counted from the screen's centre
        int col = (v.x + screen.pixels_x / 2) / 8 + 2, row = (v.y + screen.pixels_y / 2) / 16;
        std::string number = std::to_string(i + 1);
        if (col >= 1 && col + static_cast<int>(number.size()) <= screen.text_cols && row >= 0 && row < screen.text_rows) {
            picture.fill(col * 8, row * 16, (col + static_cast<int>(number.size())) * 8 - 1, row * 16 + 15,
                         legend_ground_rgb);
            text_at(row + 1, col + 1, number, best_colour);
        }
    }
}

// The legend on the last row, on black: the scale from 0 dB to its top in colour with
// its steps in dB, and the colour of a hop that fails.
void draw_legend(const margin_scale& scale, true_picture& picture) {
    video_config screen = get_video_config();
    int row = screen.text_rows, top = (row - 1) * 16;
    picture.fill(0, top, picture.width - 1, picture.height - 1, legend_ground_rgb);
    std::string head = "weaker hop's margin, dB:";
    text_at(row, 1, head, legend_colour);
    int bar_left = (static_cast<int>(head.size()) + 2) * 8, bar_right = picture.width - 20 * 8;
    for (int x = bar_left; x <= bar_right; ++x)
        picture.fill(x, top + 2, x, top + 8, on_scale(static_cast<double>(x - bar_left) / (bar_right - bar_left)));
    for (double db = 0; db <= scale.top + 1e-9; db += scale.step) {
        int x = bar_left + static_cast<int>(std::lround(db / scale.top * (bar_right - bar_left)));
        char label[16];
        snprintf(label, sizeof label, "%g", db);
        int col = std::clamp(x / 8 - static_cast<int>(strlen(label)) / 2, 0, screen.text_cols - 1);
        picture.fill(x, top + 9, x, top + 10, 0xFFFFFF);
        text_at(row, col + 1, label, legend_colour);
    }
    int fails_col = bar_right / 8 + 3;
    picture.fill(fails_col * 8, top + 2, fails_col * 8 + 13, top + 13, unheard_rgb);
    text_at(row, fails_col + 3, "below 0 dB", legend_colour);
}

}  // namespace

bool draw_relay_picture(const server_set& set, const relay_answer& answer, bool have_config, const map_inputs& maps,
                        const std::string& path, std::string& error) {
    std::vector<lat_lon> area = {answer.a.at, answer.b.at};
    for (const relay_candidate& c : answer.candidates) area.push_back(c.at);
    if (!draw_map_picture(set, area, picture_view{}, have_config, maps, error)) return false;
    video_config screen = get_video_config();
    int w = screen.pixels_x, h = screen.pixels_y;
    std::vector<uint8_t> map = screen_copy(w, h);
    true_picture picture{w, h, std::vector<uint32_t>(map.size())};
    for (size_t i = 0; i < map.size(); ++i) picture.pixels[i] = palette_rgb[map[i] & 15];
    margin_scale scale = scale_of(answer);
    paint_candidates(answer, scale, map, picture);
    // What stands over the candidates is drawn on a blank screen, its blank pixels
    // letting the picture below show.
    clear_screen(0);
    view_point va = position_on_screen(answer.a.at), vb = position_on_screen(answer.b.at);
    set_color(path_colour);
    move_to(va.x, va.y);
    line_to(vb.x, vb.y);
    draw_best(answer, picture);
    draw_legend(scale, picture);
    std::vector<uint8_t> over = screen_copy(w, h);
    for (size_t i = 0; i < over.size(); ++i)
        if (over[i]) picture.pixels[i] = palette_rgb[over[i] & 15];
    std::string bytes;
    int failure = encode_png_rgb(w, h, picture.pixels.data(), bytes) ? replace_file_content(path.c_str(), bytes) : 0;
    if (bytes.empty() || failure) {
        error = "cannot write the picture " + path + (failure ? std::string(": ") + file_error_text(failure) : "");
        return false;
    }
    return true;
}
