// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/relay_picture.h"

#include <cstdio>
#include <cstdlib>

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

// A candidate's band; -1 where the DEM gives no terrain.
int band_of(const relay_candidate& c) {
    if (c.rank == 3) return -1;
    if (c.score_margin < 0) return 4;
    return c.rank < 2 ? c.rank : c.score_margin >= 20 ? 2 : 3;
}

void line(int x0, int y0, int x1, int y1, int colour) {
    set_color(colour);
    move_to(x0, y0);
    line_to(x1, y1);
}

// Each candidate a square of the grid's spacing northward there, the worse bands
// drawn first, so that the better places among them stay in sight.
void draw_candidates(const relay_answer& answer) {
    const std::vector<relay_candidate>& candidates = answer.candidates;
    int half = 0;
    if (!candidates.empty()) {
        lat_lon at = candidates[candidates.size() / 2].at;
        view_point here = position_on_screen(at);
        const double miles_per_degree = earth_radius_miles * M_PI / 180;  // along a meridian
        view_point north = position_on_screen({at.lat + answer.grid_m / metres_per_mile / miles_per_degree, at.lon});
        half = std::abs(north.y - here.y) / 2;
    }
    for (int worse = 4; worse >= 0; --worse)
        for (const relay_candidate& c : candidates) {
            if (band_of(c) != worse) continue;
            view_point v = position_on_screen(c.at);
            for (int y = v.y - half; y <= v.y + half; ++y) line(v.x - half, y, v.x + half, y, bands[worse].colour);
        }
}

// The best places ringed, each numbered beside its ring.
void draw_best(const relay_answer& answer, const video_config& screen) {
    char number[24];
    for (size_t i = 0; i < answer.best.size(); ++i) {
        view_point v = position_on_screen(answer.candidates[answer.best[i].candidate].at);
        set_color(13);
        draw_ellipse(ellipse_outline, v.x - 6, v.y - 6, v.x + 6, v.y + 6);
        // view coordinates are counted from the screen's centre
        int col = (v.x + screen.pixels_x / 2) / 8 + 2, row = (v.y + screen.pixels_y / 2) / 16;
        if (col >= 1 && col < screen.text_cols && row >= 0 && row < screen.text_rows) {
            set_text_window(1, 1, screen.text_rows, screen.text_cols);
            set_text_color(13);
            set_text_position(row + 1, col + 1);
            snprintf(number, sizeof number, "%zu", i + 1);
            out_text(number);
        }
    }
}

}  // namespace

bool draw_relay_picture(const server_set& set, const relay_answer& answer, bool have_config, const map_inputs& maps,
                        const std::string& path, std::string& error) {
    std::vector<lat_lon> area = {answer.a.at, answer.b.at};
    for (const relay_candidate& c : answer.candidates) area.push_back(c.at);
    if (!draw_map_picture(set, area, picture_view{}, have_config, maps, error)) return false;
    draw_candidates(answer);
    view_point va = position_on_screen(answer.a.at), vb = position_on_screen(answer.b.at);
    line(va.x, va.y, vb.x, vb.y, 15);
    video_config screen = get_video_config();
    draw_best(answer, screen);
    set_text_window(1, 1, screen.text_rows, screen.text_cols);
    set_text_position(screen.text_rows, 1);
    for (const band& shown : bands) {
        set_text_color(shown.colour);
        out_text((std::string("\xDB ") + shown.name + (&shown == &bands[4] ? "" : "  ")).c_str());
    }
    return write_picture(path, error);
}
