// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/relay_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/state.h"
#include "draw/target.h"
#include "forms/map_picture.h"
#include "platform/graphics.h"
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

// The candidates over the relief: translucent, so that the ground shows through.
const double candidate_opacity = 0.6;

void fill(true_picture& picture, int x0, int y0, int x1, int y1, uint32_t rgb) {
    for (int y = std::max(0, y0); y <= std::min(picture.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(picture.width - 1, x1); ++x)
            picture.pixels[static_cast<size_t>(y) * picture.width + x] = rgb;
}

// Each candidate a square of the grid's spacing northward there, in the colour of its
// weaker hop, the worse drawn first, so that the better places among them stay in
// sight; laid over the ground once, translucent. The map's lines and names come over
// them.
void paint_candidates(const relay_answer& answer, const margin_scale& scale, true_picture& picture) {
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
    std::vector<int64_t> layer(picture.pixels.size(), -1);
    int ox = state.screen_maxx / 2, oy = state.screen_maxy / 2;
    for (size_t k : order) {
        view_point v = position_on_screen(candidates[k].at);
        uint32_t rgb = candidate_rgb(candidates[k], scale);
        for (int y = std::max(0, v.y + oy - half); y <= std::min(picture.height - 1, v.y + oy + half); ++y)
            for (int x = std::max(0, v.x + ox - half); x <= std::min(picture.width - 1, v.x + ox + half); ++x)
                layer[static_cast<size_t>(y) * picture.width + x] = rgb;
    }
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (int64_t rgb = layer[static_cast<size_t>(y) * picture.width + x]; rgb >= 0)
                blend(picture, x, y, static_cast<uint32_t>(rgb), candidate_opacity);
}

// The text in a colour at a text cell, from 1, cut at the picture's edge.
void text_at(int row, int col, const std::string& text, int colour) {
    video_config screen = get_video_config();
    if (row < 1 || row > screen.text_rows || col < 1 || col > screen.text_cols) return;
    set_text_window(1, 1, screen.text_rows, screen.text_cols);
    set_text_color(colour);
    set_text_position(row, col);
    out_text(text.substr(0, static_cast<size_t>(screen.text_cols - col + 1)).c_str());
}

// The best places ringed, each numbered beside its ring; an end that is a LOCATION
// named beside it (a server's label is its own).
void mark_places(const relay_answer& answer, picture_labels& labels) {
    for (size_t i = 0; i < answer.best.size(); ++i) {
        view_point v = position_on_screen(answer.candidates[answer.best[i].candidate].at);
        set_color(best_colour);
        draw_ellipse(ellipse_outline, v.x - 6, v.y - 6, v.x + 6, v.y + 6);
        add_own_label(labels, std::to_string(i + 1), best_colour, v.x, v.y);
    }
    for (const terrain_site* end : {&answer.a, &answer.b})
        if (end->channel_hz == 0) {
            view_point v = position_on_screen(end->at);
            add_own_label(labels, end->name, path_colour, v.x, v.y);
        }
}

// The legend of every colour drawn, on the last three rows on black: the marks (and
// over the relief its grey and black); the scale of the weaker hop's margin from 0 to
// its top in colour, with the colour of a hop that fails; the scale's steps beneath.
void draw_legend(const relay_answer& answer, const margin_scale& scale, bool relief, true_picture& picture) {
    video_config screen = get_video_config();
    int rows = screen.text_rows;
    fill(picture, 0, (rows - 3) * 16, picture.width - 1, picture.height - 1, legend_ground_rgb);
    struct entry {
        int colour;
        const char* text;
    } marks[] = {{best_colour, "o best places  "}, {path_colour, "line: A to B  "}, {14, "server  "},
                 {12, "home  "},  {7, "grey: the ground  "},  {7, "black: no terrain"}};
    set_text_window(1, 1, rows, screen.text_cols);
    set_text_position(rows - 2, 1);
    for (const entry& e : marks)
        if (relief || e.colour != 7) {
            set_text_color(e.colour);
            out_text(e.text);
        }
    // without a DEM or the model, the margins are the miles to spare by the horizons
    bool in_db = answer.over_terrain || answer.by_length;
    std::string head = in_db ? "weaker hop's margin, dB:" : "weaker hop's miles to spare:";
    text_at(rows - 1, 1, head, legend_colour);
    int top = (rows - 2) * 16;
    int bar_left = (static_cast<int>(head.size()) + 2) * 8, bar_right = picture.width - 20 * 8;
    for (int x = bar_left; x <= bar_right; ++x)
        fill(picture, x, top + 3, x, top + 12, on_scale(static_cast<double>(x - bar_left) / (bar_right - bar_left)));
    for (double db = 0; db <= scale.top + 1e-9; db += scale.step) {
        int x = bar_left + static_cast<int>(std::lround(db / scale.top * (bar_right - bar_left)));
        char label[16];
        snprintf(label, sizeof label, "%g", db);
        int col = std::clamp(x / 8 - static_cast<int>(strlen(label)) / 2, 0, screen.text_cols - 1);
        fill(picture, x, top + 13, x, top + 15, 0xFFFFFF);
        text_at(rows, col + 1, label, legend_colour);
    }
    int fails_col = bar_right / 8 + 3;
    fill(picture, fails_col * 8, top + 2, fails_col * 8 + 13, top + 13, unheard_rgb);
    text_at(rows - 1, fails_col + 3, "below 0", legend_colour);
}

}  // namespace

bool draw_relay_picture(const server_set& set, const relay_answer& answer, bool have_config, const map_inputs& maps,
                        const dem_set* dem, const std::string& path, std::string& error) {
    std::vector<lat_lon> area = {answer.a.at, answer.b.at};
    for (const relay_candidate& c : answer.candidates) area.push_back(c.at);
    layered_picture out;
    out.dem = answer.over_terrain ? dem : nullptr;
    if (!draw_map_picture(set, area, picture_view{}, have_config, maps, out, error)) return false;
    margin_scale scale = scale_of(answer);
    paint_candidates(answer, scale, out.picture);
    begin_overlay(out);
    mark_places(answer, out.labels);
    draw_legend(answer, scale, out.picture.relief, out.picture);
    // the legend's rows kept whole, so that no name reads as theirs
    reserve_cells(out.labels, out.labels.rows - 3, 0, out.labels.rows - 1, out.labels.cols - 1);
    // the path over the labels, which do not keep clear of it
    return finish_picture(out, path, error, [&] {
        view_point va = position_on_screen(answer.a.at), vb = position_on_screen(answer.b.at);
        set_color(path_colour);
        move_to(va.x, va.y);
        line_to(vb.x, vb.y);
    });
}
