// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/coverage_picture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/state.h"
#include "geo/geo.h"
#include "forms/coverage_colours.h"
#include "forms/map_picture.h"
#include "forms/output.h"
#include "geo/distance.h"
#include "inputs/channel_plan.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"

namespace {

const int site_colour = 15;

void point(int x, int y, int colour) {
    set_color(colour);
    move_to(x, y);
    line_to(x, y);
}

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



// The cells under the map's lines and names: each pixel the map left blank takes the
// colour of its cell.
void paint_cells(const coverage_picture& picture, const std::vector<uint8_t>& map, int w, int h) {
    const coverage_area& area = *picture.area;
    const coverage_grid& grid = area.grid;
    int ox = state.screen_maxx / 2, oy = state.screen_maxy / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            lat_lon at = view_to_latlon(x - ox, y - oy);
            int colour = map[static_cast<size_t>(y) * w + x];
            size_t i;
            if (colour == 0 && cell_of(area.cells, grid, at, i)) colour = cell_colour(area, *picture.budget, i, (x + y) % 6 == 0);
            if (colour) point(x - ox, y - oy, colour);
        }
}

// The sites ringed; the servers of the list are labelled by their own drawing, a
// LOCATION here.
void mark_sites(const coverage_picture& picture) {
    const coverage_area& area = *picture.area;
    int ox = state.screen_maxx / 2, oy = state.screen_maxy / 2;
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
        if (area.site.channel_hz == 0) text_at((v.y + oy) / 16, (v.x + ox) / 8 + 1, area.site.name, site_colour);
    }
}

// The title and the legend: each line of the legend written out to its width, over
// whatever the map wrote there.
void draw_legend(const coverage_picture& picture) {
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
    // the channel), on the smallest map of the map list that holds it.
    std::vector<lat_lon> corners = {coverage_cell_at(grid, 0, 0), coverage_cell_at(grid, grid.columns - 1, grid.rows - 1)};
    if (!draw_map_picture(*picture.set, corners, picture_view{}, picture.have_config, *picture.maps, error)) return false;
    video_config screen = get_video_config();
    int w = screen.pixels_x, h = screen.pixels_y, ox = state.screen_maxx / 2, oy = state.screen_maxy / 2;
    std::vector<uint8_t> map(static_cast<size_t>(w) * h);
    copy_screen_into(map.data(), w, h, 0, 0);
    clear_screen(0);
    paint_cells(picture, map, w, h);
    mark_sites(picture);
    draw_legend(picture);
    draw_scale(h);
    lat_lon top_left = view_to_latlon(-ox - 0.5, -oy - 0.5), bottom_right = view_to_latlon(w - ox - 0.5, h - oy - 0.5);
    box = {top_left.lat, bottom_right.lat, -bottom_right.lon, -top_left.lon};
    std::string bytes;
    int failure = encode_screen_png(bytes) ? replace_file_content(path.c_str(), bytes) : 0;
    if (bytes.empty() || failure) {
        error = "cannot write the picture " + path + (failure ? std::string(": ") + file_error_text(failure) : "");
        return false;
    }
    return true;
}
