// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/coverage_overlay.h"

#include <algorithm>
#include <cmath>

#include "draw/png.h"
#include "forms/coverage_colours.h"
#include "forms/output.h"
#include "inputs/channel_plan.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"

namespace {

// Opacity of the cells, and of the legend's ground.
const uint8_t cell_alpha = 0xB0, legend_ground_alpha = 0xC0;

// std::remainder gives -180 to 180 with both ends possible; -180 is turned into 180 so that the
// antimeridian has one value. 190 becomes -170.
double east_within(double e) { return std::remainder(e, 360.0) == -180 ? 180 : std::remainder(e, 360.0); }

}  // namespace

// Draws the legend as text on the program's own screen and copies it from there, so whatever the
// screen showed before is lost.
bool draw_overlay_legend(coverage_overlay& overlay, std::string& error) {
    if (!set_graphics_mode()) {
        error = "cannot draw the legend: the program's font cannot be read";
        return false;
    }
    video_config screen = get_video_config();
    clear_screen(0);
    set_text_window(1, 1, screen.text_rows, screen.text_cols);
    size_t columns = overlay.title.size();
    // Takes row and col from 0 and cuts the text at the screen's right edge; the max with 0 keeps
    // a col past the edge from becoming a huge length. The widest line so far is kept in columns.
    auto line = [&](int row, int col, const std::string& text, int colour) {
        std::string cut = text.substr(0, static_cast<size_t>(std::max(0, screen.text_cols - col)));
        set_text_color(colour);
        set_text_position(row + 1, col + 1);
        out_text(cut.c_str());
        columns = std::max(columns, col + cut.size());
    };
    line(0, 0, overlay.title.substr(0, static_cast<size_t>(screen.text_cols)), 15);
    int row = 1;
    for (const overlay_key& k : overlay.keys) {
        // Keys that do not fit on the screen are dropped.
        if (row >= screen.text_rows) break;
        line(row, 0, "\xDB", k.colour);
        // A key without a darker colour fills both blocks with its one colour, so the labels line
        // up at column 3 either way.
        line(row, 1, "\xDB", k.beyond >= 0 ? k.beyond : k.colour);
        line(row++, 3, k.label, 7);
    }
    // A character is 8 by 16 pixels. A title of 30 characters over three keys with shorter lines
    // gives 240 by 64.
    int width = static_cast<int>(std::min<size_t>(columns, screen.text_cols)) * 8, height = row * 16;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    copy_screen_into(pixels.data(), width, height, 0, 0);
    draw_target target;
    target.width = width;
    target.height = height;
    target.image = pixels.data();
    uint8_t alpha[16];
    std::fill(alpha, alpha + 16, 0xFF);
    // Colour 0 is the ground left by clear_screen; it alone is translucent, the text stays opaque.
    alpha[0] = legend_ground_alpha;
    if (!encode_png(target, overlay.legend_png, alpha)) {
        error = "cannot make the legend's picture";
        return false;
    }
    return true;
}

std::vector<overlay_key> margin_keys() {
    std::vector<overlay_key> keys;
    for (const margin_band& b : margin_bands) keys.push_back({b.colour, b.beyond, b.name});
    return keys;
}

bool make_overlay(int columns, int rows, double west_e, double north, double step_lon, double step_lat,
                  const std::function<int(int, int)>& colour, coverage_overlay& overlay, std::string& error) {
    // The longer side sets one step for both directions, so cells keep their shape: 10000 columns
    // need f = 3, as 10000 / 4096 is 2.44.
    int f = std::max(1, static_cast<int>(std::ceil(std::max(columns, rows) / static_cast<double>(most_overlay_side))));
    // Rounded up so that the last cells are not lost: 10000 columns at f = 3 give 3334 pixels. An
    // empty grid still gets one pixel, which the range test below leaves at 0.
    overlay.width = std::max(1, (columns + f - 1) / f);
    overlay.height = std::max(1, (rows + f - 1) / f);
    std::vector<uint8_t> pixels(static_cast<size_t>(overlay.width) * overlay.height, 0);
    for (int y = 0; y < overlay.height; ++y)
        for (int x = 0; x < overlay.width; ++x)
            if (x * f < columns && y * f < rows)
                pixels[static_cast<size_t>(y) * overlay.width + x] = static_cast<uint8_t>(colour(x * f, y * f) & 15);
    draw_target target;
    target.width = overlay.width;
    target.height = overlay.height;
    target.image = pixels.data();
    uint8_t alpha[16];
    std::fill(alpha, alpha + 16, cell_alpha);
    // Colour 0 means no cell and is fully transparent, so it cannot serve as a visible colour.
    alpha[0] = 0;
    if (!encode_png(target, overlay.png, alpha)) {
        error = "cannot make the overlay's picture";
        return false;
    }
    overlay.west = east_within(west_e);
    // The box spans whole pixels, not the grid's own cells: 3334 pixels at f = 3 cover 10002
    // columns. Using columns here would squeeze the picture against the map.
    overlay.east = east_within(west_e + overlay.width * f * step_lon);
    overlay.north = north;
    overlay.south = north - overlay.height * f * step_lat;
    return true;
}

// Expects a fresh overlay, as the keys of a channel are added to those already there.
bool coverage_overlay_of(const coverage_area& area, const server_set& set, const radio_budget& budget,
                         coverage_overlay& overlay, std::string& error) {
    const coverage_cells& cells = area.cells;
    const coverage_grid& grid = area.grid;
    if (area.channel) {
        overlay.title = "Coverage of " + channel_text(area.channel_hz) + " MHz, radius " + miles_text(area.radius_miles) + " mi";
        for (size_t s = 0; s < area.servers.size(); ++s)
            if (area.servers[s].same)
                overlay.keys.push_back({channel_server_colour(area, s), -1,
                                        set.servers[area.servers[s].record].alias() + ": the best heard"});
        if (!area.collisions.empty()) overlay.keys.push_back({hatch_colour, -1, "lines: a collision area"});
    } else {
        overlay.title = "Coverage of " + area.site.name + ": margin at " + std::to_string(area.rx_height_ft) + " ft, " +
                        fixed(area.frequency_mhz, 3) + " MHz, radius " + miles_text(area.radius_miles) + " mi";
        overlay.keys = margin_keys();
        overlay.keys.push_back({7, 8, "light: in line of sight, dark: beyond it"});
    }
    auto colour = [&](int c, int r) {
        int column = cells.column0 + c, row = cells.row0 + r;
        // Cells whose column and row add up to a multiple of 6 lie on diagonals, which makes the
        // hatching's lines. Positions without a cell give 0 and stay transparent.
        return cells.has(column, row) ? cell_colour(area, budget, cells.index(column, row), (column + row) % 6 == 0) : 0;
    };
    // The grid's west_e and north are the centre of its first cell, while make_overlay wants a
    // corner, hence the half cell. With column0 = 10, a step of 0.01 and west_e = -72, the edge is
    // at -71.905.
    return make_overlay(cells.columns, cells.rows, grid.west_e + (cells.column0 - 0.5) * grid.step_lon,
                        grid.north - (cells.row0 - 0.5) * grid.step_lat, grid.step_lon, grid.step_lat, colour, overlay,
                        error) &&
           draw_overlay_legend(overlay, error);
}
