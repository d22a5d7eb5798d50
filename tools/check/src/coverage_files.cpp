// SPDX-License-Identifier: GPL-3.0-or-later
#include "coverage_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/state.h"
#include "channel_plan.h"
#include "radio/geotiff.h"
#include "geo/geo.h"
#include "output.h"
#include "pairs.h"
#include "picture.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"
#include "terrain_output.h"

namespace {

// The bands of the margin and their colours, of the program's sixteen: the light one
// in line of sight, the dark one beyond it.
struct band {
    double from_db;
    int colour, beyond;
    const char* name;
};
const band bands[] = {{20, 10, 2, "margin 20 dB or more"},
                      {10, 11, 3, "10 to 20 dB"},
                      {0, 14, 6, "0 to 10 dB"},
                      {-INFINITY, 12, 4, "below 0 dB: not heard"}};
// The servers' colours with --channel, in turn.
const int server_colours[] = {9, 10, 11, 13, 14, 12, 3, 2, 5, 6};
const int hatch_colour = 15, site_colour = 15;

int band_colour(double margin, bool in_sight) {
    for (const band& b : bands)
        if (margin >= b.from_db) return in_sight ? b.colour : b.beyond;
    return 0;
}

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


std::string xml_text(const std::string& text) {
    std::string json = json_string(text);  // UTF-8 of the list's code page
    std::string plain = json.substr(1, json.size() - 2), out;
    for (char c : plain) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

std::string degrees(double value) {
    char text[32];
    snprintf(text, sizeof text, "%.6f", value);
    return text;
}

}  // namespace

bool draw_coverage(const coverage_picture& picture, const std::string& path, picture_box& box, std::string& error) {
    const coverage_area& area = *picture.area;
    const coverage_grid& grid = area.grid;
    // The whole grid in sight (the radius around the site, or around every server of
    // the channel), on the smallest map of the map list that holds it.
    std::vector<lat_lon> corners = {coverage_cell_at(grid, 0, 0), coverage_cell_at(grid, grid.columns - 1, grid.rows - 1)};
    if (!draw_map_picture(*picture.set, corners, picture_view{}, picture.have_config, error)) return false;
    video_config screen = get_video_config();
    int w = screen.pixels_x, h = screen.pixels_y, ox = state.screen_maxx / 2, oy = state.screen_maxy / 2;
    std::vector<uint8_t> map(static_cast<size_t>(w) * h);
    copy_screen_into(map.data(), w, h, 0, 0);
    clear_screen(0);
    const radio_budget& budget = *picture.budget;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            lat_lon at = view_to_latlon(x - ox, y - oy);
            int colour = map[static_cast<size_t>(y) * w + x];
            size_t i;
            if (colour == 0 && cell_of(area.cells, grid, at, i) && !std::isnan(area.cells.loss[i])) {
                double margin = margin_db(budget, area.cells.loss[i]);
                if (!area.channel) {
                    colour = band_colour(margin, cell_verdict(area.cells.ratio[i], area.cells.loss[i]) != verdict_obstructed);
                } else if (margin >= 0 && area.best[i] >= 0) {
                    colour = server_colours[area.best[i] % std::size(server_colours)];
                    int column, row;
                    area.cells.place(i, column, row);
                    if ((x + y) % 6 == 0)
                        for (const coverage_collision& c : area.collisions)
                            if (area.servers[c.a].hears(column, row) && area.servers[c.b].hears(column, row))
                                colour = hatch_colour;
                }
            }
            if (colour) point(x - ox, y - oy, colour);
        }
    // The sites ringed; the servers of the list are labelled by their own drawing, a
    // LOCATION here.
    auto mark = [&](lat_lon at, int colour) {
        view_point v = position_on_screen(at);
        set_color(colour);
        draw_ellipse(ellipse_outline, v.x - 5, v.y - 5, v.x + 5, v.y + 5);
        draw_ellipse(ellipse_fill, v.x - 2, v.y - 2, v.x + 2, v.y + 2);
        return v;
    };
    if (area.channel) {
        for (size_t s = 0; s < area.servers.size(); ++s)
            mark(picture.set->servers[area.servers[s].record].at,
                 area.servers[s].same ? server_colours[s % std::size(server_colours)] : 7);
    } else {
        view_point v = mark(area.site.at, site_colour);
        if (area.site.channel_hz == 0) text_at((v.y + oy) / 16, (v.x + ox) / 8 + 1, area.site.name, site_colour);
    }
    // The legend and the title.
    char title[160];
    if (area.channel)
        snprintf(title, sizeof title, "%s MHz: best server heard, collisions hatched; radius %s mi",
                 channel_text(area.channel_hz).c_str(), miles_text(area.radius_miles).c_str());
    else
        snprintf(title, sizeof title, "%s: margin at %d ft, %s MHz, radius %s mi", area.site.name.c_str(),
                 area.rx_height_ft, fixed(area.frequency_mhz, 3).c_str(), miles_text(area.radius_miles).c_str());
    // Each line of the legend is written out to its width, over whatever the map
    // wrote there.
    const size_t legend_width = 40;
    auto legend = [&](int line, int col, std::string text, int colour) {
        text.resize(std::max(text.size(), legend_width - col), ' ');
        text_at(line, col, text, colour);
    };
    text_at(0, 0, title, 15);
    int row = 1;
    if (!area.channel) {
        for (const band& b : bands) {
            legend(row, 2, " " + std::string(b.name), b.colour);
            text_at(row, 0, "\xDB", b.colour);
            text_at(row++, 1, "\xDB", b.beyond);
        }
        legend(row++, 0, "the darker beyond the line of sight", 7);
    } else {
        for (size_t s = 0; s < area.servers.size() && row < 8; ++s)
            if (area.servers[s].same)
                legend(row++, 0, "\xDB " + picture.set->servers[area.servers[s].record].alias(),
                       server_colours[s % std::size(server_colours)]);
        legend(row++, 0, "/ collision", hatch_colour);
    }
    // The scale bar: 200 pixels along the bottom, measured along its own parallel.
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

bool write_coverage_kml(const coverage_picture& picture, const picture_box& box, const std::string& path,
                        const std::string& image, std::string& error) {
    const coverage_area& area = *picture.area;
    namespace fs = std::filesystem;
    fs::path kml_dir = fs::absolute(fs::path(path)).parent_path(), image_path = fs::absolute(fs::path(image));
    std::string href = image_path.parent_path() == kml_dir ? image_path.filename().string() : image_path.string();
    std::string title = area.channel ? "Coverage of " + channel_text(area.channel_hz) + " MHz" : "Coverage of " + area.site.name;
    std::string kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
                      "<name>" + xml_text(title) + "</name>\n<GroundOverlay>\n<name>" + xml_text(title) +
                      "</name>\n<color>a0ffffff</color>\n<Icon><href>" + xml_text(href) + "</href></Icon>\n<LatLonBox>\n"
                      "<north>" + degrees(box.north) + "</north>\n<south>" + degrees(box.south) + "</south>\n<east>" +
                      degrees(box.east) + "</east>\n<west>" + degrees(box.west) + "</west>\n</LatLonBox>\n</GroundOverlay>\n";
    auto placemark = [&](const std::string& name, lat_lon at, const std::string& description) {
        kml += "<Placemark>\n<name>" + xml_text(name) + "</name>\n<description>" + xml_text(description) +
               "</description>\n<Point><coordinates>" + degrees(-at.lon) + "," + degrees(at.lat) +
               ",0</coordinates></Point>\n</Placemark>\n";
    };
    if (area.channel) {
        for (const coverage_server& s : area.servers) {
            const server& record = picture.set->servers[s.record];
            placemark(record.alias(), record.at,
                      std::string(s.same ? "server" : "neighbour") + " on " + channel_text(record.channel_hz) + " MHz, antenna " +
                          std::to_string(s.height_ft) + " ft");
        }
    } else {
        placemark(area.site.name, area.site.at, "site, antenna " + std::to_string(area.site.height_ft) + " ft");
    }
    for (const coverage_place& p : area.places)
        placemark(p.name, p.at,
                  std::string(verdict_name(p.verdict)) +
                      (p.verdict == verdict_no_terrain ? "" : ", margin " + fixed(p.margin_db, 1) + " dB"));
    kml += "</Document>\n</kml>\n";
    int failure = replace_file_content(path.c_str(), kml);
    if (failure) {
        error = "cannot write the KML " + path + ": " + file_error_text(failure);
        return false;
    }
    return true;
}

bool write_coverage_geotiff(const coverage_area& area, const terrain_settings& settings, const std::string& path,
                            std::string& error) {
    const coverage_cells& cells = area.cells;
    const coverage_grid& grid = area.grid;
    geotiff_bands raster;
    raster.west_e = grid.west_e + (cells.column0 - 0.5) * grid.step_lon;
    raster.north = grid.north - (cells.row0 - 0.5) * grid.step_lat;
    raster.step_lon = grid.step_lon;
    raster.step_lat = grid.step_lat;
    raster.width = cells.columns;
    raster.height = cells.rows;
    raster.names = {"clearance ratio", "path loss dB", "margin dB"};
    const radio_budget& b = settings.budget;
    raster.row = [&](int band, int r, std::vector<float>& values) {
        for (int c = 0; c < cells.columns; ++c) {
            int column = cells.column0 + c, grid_row = cells.row0 + r;
            size_t i = cells.has(column, grid_row) ? cells.index(column, grid_row) : 0;
            float loss = cells.has(column, grid_row) ? cells.loss[i] : NAN;
            values[c] = std::isnan(loss) ? NAN
                        : band == 0      ? cells.ratio[i]
                        : band == 1      ? loss
                                         : static_cast<float>(margin_db(b, loss));
        }
    };
    std::string site;
    if (area.channel) {
        site = channel_text(area.channel_hz) + " MHz";
    } else {
        char text[160];
        snprintf(text, sizeof text, "%s %.4f,%.4f", area.site.name.c_str(), area.site.at.lat, area.site.at.lon);
        site = text;
    }
    raster.metadata = {{"SITE", site},
                       {"HEIGHT_FT", area.channel ? "each server's" : std::to_string(area.site.height_ft)},
                       {"RX_HEIGHT_FT", std::to_string(area.rx_height_ft)},
                       {"FREQUENCY_MHZ", fixed(area.frequency_mhz, 4)},
                       {"K", fixed(settings.k, 4)},
                       {"RADIUS_MILES", miles_text(area.radius_miles)},
                       {"POWER_W", fixed(b.power_w, 3)},
                       {"GAIN_DBI", fixed(b.gain_dbi, 2)},
                       {"CABLE_LOSS_DB", fixed(b.cable_db, 2)},
                       {"SENSITIVITY_DBM", fixed(b.sensitivity_dbm, 2)},
                       {"BANDS", "1 clearance ratio, 2 path loss dB, 3 margin dB"}};
    std::string content, why;
    if (!geotiff_bytes(raster, content, why)) {
        error = "cannot make the GeoTIFF " + path + ": " + why;
        return false;
    }
    int failure = replace_file_content(path.c_str(), content);
    if (failure) {
        error = "cannot write the GeoTIFF " + path + ": " + file_error_text(failure);
        return false;
    }
    return true;
}
