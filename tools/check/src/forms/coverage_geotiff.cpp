// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/coverage_geotiff.h"

#include <cmath>

#include "forms/output.h"
#include "inputs/channel_plan.h"
#include "platform/files.h"
#include "radio/budget.h"
#include "radio/geotiff.h"

bool write_coverage_geotiff(const coverage_area& area, const terrain_settings& settings, int epsg,
                            const std::string& path, std::string& error) {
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
    raster.epsg = epsg;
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
