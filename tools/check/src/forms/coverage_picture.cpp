// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/coverage_picture.h"

#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "geo/geo.h"
#include "forms/coverage_colours.h"
#include "forms/map_picture.h"
#include "forms/output.h"
#include "geo/distance.h"
#include "inputs/channel_plan.h"
#include "platform/graphics.h"

namespace {

const int site_colour = 15;
// The coverage over the relief: enough to read its colours, not so much that the
// ground is hidden; the collisions' hatching opaque.
const double cell_opacity = 0.55;

void text_at(int row, int col, const std::string& text, int colour) {
    video_config screen = get_video_config();
    if (row < 0 || row >= screen.text_rows || col < 0 || col >= screen.text_cols) return;
    set_text_window(1, 1, screen.text_rows, screen.text_cols);
    set_text_color(colour);
    set_text_position(row + 1, col + 1);
    out_text(text.substr(0, static_cast<size_t>(screen.text_cols - col)).c_str());
}

// The cell of the grid under a position; false outside the cells.
bool cell_of(const coverage_cells& cells, const coverage_grid& grid, lat_lon at, size_t& index) {
    double east = std::remainder(-at.lon - grid.west_e - 180, 360.0) + 180;
    int column = static_cast<int>(std::lround(east / grid.step_lon));
    int row = static_cast<int>(std::lround((grid.north - at.lat) / grid.step_lat));
    if (!cells.has(column, row)) return false;
    index = cells.index(column, row);
    return true;
}



// The cells laid over the relief, translucent, each pixel in its cell's colour; the
// collision areas' hatching opaque. The map's lines and names come over them.
void paint_cells(const coverage_picture& picture, true_picture& out) {
    const coverage_area& area = *picture.area;
    const coverage_grid& grid = area.grid;
    int ox = state.screen_maxx / 2, oy = state.screen_maxy / 2;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            lat_lon at = view_to_latlon(x - ox, y - oy);
            size_t i;
            if (!cell_of(area.cells, grid, at, i)) continue;
            int colour = cell_colour(area, *picture.budget, i, (x + y) % 6 == 0);
            if (colour) blend(out, x, y, palette_rgb[colour], colour == hatch_colour ? 1 : cell_opacity);
        }
}

// The sites ringed; the servers of the list are labelled by their own drawing, a
// LOCATION here.
void mark_sites(const coverage_picture& picture, picture_labels& labels) {
    const coverage_area& area = *picture.area;
    auto mark = [&](lat_lon at, int colour) {
        view_point v = position_on_screen(at);
        set_color(colour);
        draw_ellipse(ellipse_outline, v.x - 5, v.y - 5, v.x + 5, v.y + 5);
        draw_ellipse(ellipse_fill, v.x - 2, v.y - 2, v.x + 2, v.y + 2);
        return v;
    };
    if (area.channel) {
        for (size_t s = 0; s < area.servers.size(); ++s)
            mark(picture.set->servers[area.servers[s].record].at, channel_server_colour(area, s));
    } else {
        view_point v = mark(area.site.at, site_colour);
        if (area.site.channel_hz == 0) add_own_label(labels, area.site.name, site_colour, v.x, v.y);
    }
}

// The title and the legend of every colour drawn: each line of the legend written out
// to its width; over the relief, its grey and its black too. Their cells are kept from the labels, the
// title's row whole.
void draw_legend(const coverage_picture& picture, bool relief, bool have_map, picture_labels& labels) {
    const coverage_area& area = *picture.area;
    char title[160];
    if (area.channel)
        snprintf(title, sizeof title, "%s MHz: best server heard, collisions hatched; radius %s mi",
                 channel_text(area.channel_hz).c_str(), miles_text(area.radius_miles).c_str());
    else
        snprintf(title, sizeof title, "%s: margin at %d ft, %s MHz, radius %s mi", area.site.name.c_str(),
                 area.rx_height_ft, fixed(area.frequency_mhz, 3).c_str(), miles_text(area.radius_miles).c_str());
    const size_t legend_width = 40;
    auto legend = [&](int line, int col, std::string text, int colour) {
        text.resize(std::max(text.size(), legend_width - col), ' ');
        text_at(line, col, text, colour);
    };
    text_at(0, 0, title, 15);
    int row = 1;
    if (!area.channel) {
        for (const margin_band& b : margin_bands) {
            legend(row, 2, " " + std::string(b.name), b.colour);
            text_at(row, 0, "\xDB", b.colour);
            text_at(row++, 1, "\xDB", b.beyond);
        }
        legend(row++, 0, "the darker beyond the line of sight", 7);
    } else {
        for (size_t s = 0; s < area.servers.size() && row < 8; ++s)
            if (area.servers[s].same)
                legend(row++, 0, "\xDB " + picture.set->servers[area.servers[s].record].alias(),
                       channel_server_colour(area, s));
        legend(row++, 0, "/ collision", hatch_colour);
    }
    if (!area.channel) legend(row++, 0, "o the site", site_colour);
    legend(row++, 0, "\xDB server, grey: not yet on the air", 14);
    if (have_map) legend(row++, 0, "o home", 12);
    if (relief) {
        legend(row++, 0, "over the ground, shaded in grey", 7);
        legend(row++, 0, "black: no terrain in the DEM", 7);
    }
    reserve_cells(labels, 0, 0, 0, labels.cols - 1);
    reserve_cells(labels, 1, 0, row - 1, static_cast<int>(legend_width));
}

// The scale bar: 200 pixels along the bottom, measured along its own parallel.
void draw_scale(int h) {
    int ox = state.screen_maxx / 2, oy = state.screen_maxy / 2;
    int bar = 200, bar_y = h - 24 - oy, bar_x = 16 - ox;
    double miles = great_circle_miles(view_to_latlon(bar_x, bar_y), view_to_latlon(bar_x + bar, bar_y));
    set_color(15);
    move_to(bar_x, bar_y);
    line_to(bar_x + bar, bar_y);
    move_to(bar_x, bar_y - 4);
    line_to(bar_x, bar_y + 4);
    move_to(bar_x + bar, bar_y - 4);
    line_to(bar_x + bar, bar_y + 4);
    text_at((bar_y + oy) / 16 - 1, (bar_x + ox) / 8, miles_text(miles) + " miles", 15);
}

}  // namespace

bool draw_coverage(const coverage_picture& picture, const std::string& path, picture_box& box, std::string& error) {
    const coverage_grid& grid = picture.area->grid;
    // The whole grid in sight (the radius around the site, or around every server of
    // the channel), on the smallest map of the map list that holds it; without a
    // configuration, over the relief alone.
    std::vector<lat_lon> corners = {coverage_cell_at(grid, 0, 0), coverage_cell_at(grid, grid.columns - 1, grid.rows - 1)};
    picture_view view;
    view.home_circle = false;  // it would read as the coverage's edge
    view.map_optional = true;
    layered_picture out;
    out.dem = picture.dem;
    if (!draw_map_picture(*picture.set, corners, view, picture.have_config, *picture.maps, out, error)) return false;
    video_config screen = get_video_config();
    int w = screen.pixels_x, h = screen.pixels_y, ox = state.screen_maxx / 2, oy = state.screen_maxy / 2;
    paint_cells(picture, out.picture);
    begin_overlay(out);
    mark_sites(picture, out.labels);
    draw_legend(picture, out.picture.relief, out.have_map, out.labels);
    draw_scale(h);
    lat_lon top_left = view_to_latlon(-ox - 0.5, -oy - 0.5), bottom_right = view_to_latlon(w - ox - 0.5, h - oy - 0.5);
    box = {top_left.lat, bottom_right.lat, -bottom_right.lon, -top_left.lon};
    return finish_picture(out, path, error);
}
