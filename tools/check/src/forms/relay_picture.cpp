// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/relay_picture.h"

#include <cstdio>
#include <cstdlib>

#include "draw/target.h"
#include "forms/map_picture.h"
#include "platform/graphics.h"
#include "radio/units.h"

namespace {

// The bands of the score, and their colours of the program's sixteen.
struct band {
    const char* name;
    int colour;
};
const band bands[] = {
    {"clear", 10}, {"marginal", 14}, {"obstructed, 20 dB+", 12}, {"obstructed, 0-20 dB", 4}, {"not heard", 8}};
const double candidate_opacity = 0.6;

// A candidate's band; -1 where the DEM gives no terrain.
int band_of(const relay_candidate& c) {
    if (c.rank == 3) return -1;
    if (c.score_margin < 0) return 4;
    return c.rank < 2 ? c.rank : c.score_margin >= 20 ? 2 : 3;
}

// Each candidate a square of the grid's spacing northward there, the worse bands
// drawn first, so that the better places among them stay in sight; laid over the
// ground once, translucent, so that the relief shows through.
void paint_candidates(const relay_answer& answer, true_picture& picture) {
    const std::vector<relay_candidate>& candidates = answer.candidates;
    int half = 0;
    if (!candidates.empty()) {
        lat_lon at = candidates[candidates.size() / 2].at;
        view_point here = position_on_screen(at);
        const double miles_per_degree = earth_radius_miles * M_PI / 180;  // along a meridian
        view_point north = position_on_screen({at.lat + answer.grid_m / metres_per_mile / miles_per_degree, at.lon});
        half = std::abs(north.y - here.y) / 2;
    }
    std::vector<int> colour(picture.pixels.size(), -1);
    int ox = picture.width / 2, oy = picture.height / 2;
    for (int worse = 4; worse >= 0; --worse)
        for (const relay_candidate& c : candidates) {
            if (band_of(c) != worse) continue;
            view_point v = position_on_screen(c.at);
            for (int y = std::max(0, v.y + oy - half); y <= std::min(picture.height - 1, v.y + oy + half); ++y)
                for (int x = std::max(0, v.x + ox - half); x <= std::min(picture.width - 1, v.x + ox + half); ++x)
                    colour[static_cast<size_t>(y) * picture.width + x] = bands[worse].colour;
        }
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (int c = colour[static_cast<size_t>(y) * picture.width + x]; c >= 0)
                blend(picture, x, y, palette_rgb[c], candidate_opacity);
}

// The best places ringed, each numbered beside its ring; an end that is a LOCATION
// named beside it (a server's label is its own).
void mark_places(const relay_answer& answer, picture_labels& labels) {
    for (size_t i = 0; i < answer.best.size(); ++i) {
        view_point v = position_on_screen(answer.candidates[answer.best[i].candidate].at);
        set_color(13);
        draw_ellipse(ellipse_outline, v.x - 6, v.y - 6, v.x + 6, v.y + 6);
        add_own_label(labels, std::to_string(i + 1), 13, v.x, v.y);
    }
    for (const terrain_site* end : {&answer.a, &answer.b})
        if (end->channel_hz == 0) {
            view_point v = position_on_screen(end->at);
            add_own_label(labels, end->name, 15, v.x, v.y);
        }
}

// The legend of every colour drawn, on the last two rows: the bands; the marks, and
// over the relief its grey and black.
void draw_legend(bool relief) {
    video_config screen = get_video_config();
    set_text_window(1, 1, screen.text_rows, screen.text_cols);
    set_text_position(screen.text_rows, 1);
    for (const band& shown : bands) {
        set_text_color(shown.colour);
        out_text((std::string("\xDB ") + shown.name + (&shown == &bands[4] ? "" : "  ")).c_str());
    }
    struct entry {
        int colour;
        const char* text;
    } marks[] = {{13, "o best places  "}, {15, "line: A to B  "}, {14, "server  "}, {12, "home  "},
                 {7, "grey: the ground  "}, {7, "black: no terrain"}};
    set_text_position(screen.text_rows - 1, 1);
    for (const entry& e : marks)
        if (relief || e.colour != 7) {
            set_text_color(e.colour);
            out_text(e.text);
        }
}

}  // namespace

bool draw_relay_picture(const server_set& set, const relay_answer& answer, bool have_config, const map_inputs& maps,
                        const dem_set* dem, const std::string& path, std::string& error) {
    std::vector<lat_lon> area = {answer.a.at, answer.b.at};
    for (const relay_candidate& c : answer.candidates) area.push_back(c.at);
    layered_picture out;
    out.dem = answer.over_terrain ? dem : nullptr;
    if (!draw_map_picture(set, area, picture_view{}, have_config, maps, out, error)) return false;
    paint_candidates(answer, out.picture);
    view_point va = position_on_screen(answer.a.at), vb = position_on_screen(answer.b.at);
    set_color(15);
    move_to(va.x, va.y);
    line_to(vb.x, vb.y);
    begin_overlay(out);
    mark_places(answer, out.labels);
    draw_legend(out.picture.relief);
    // the legend's rows kept whole, so that no name reads as theirs
    reserve_cells(out.labels, out.labels.rows - 2, 0, out.labels.rows - 1, out.labels.cols - 1);
    return finish_picture(out, path, error);
}
