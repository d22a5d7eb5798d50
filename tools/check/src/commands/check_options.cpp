// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/check_options.h"

namespace {

const char* const zooms[] = {"0.25", "0.5", "1", "2", "4", "8"};
const char* const geotiff_crs_words[] = {"EPSG:4326", "EPSG:3857"};
const char* const location_words =
    "a grid square (FN42ab), LAT,LON (42.36,71.06 or 48.85N,2.35E), <4221.60/07103.60> or home";

}  // namespace

std::vector<option_declaration> check_option_declarations(check_options& o) {
    const radio_budget budget;
    std::vector<option_declaration> options = {
        {.name = "--list", .value_name = "FILE", .kind = option_file,
         .help = "the server list (default: the one packetplan would load, named\n"
                 "after the map of plan.ini, else twometer.pln)",
         .text_value = &o.list},
        {.name = "--config", .value_name = "FILE", .kind = option_file,
         .help = "the configuration (default: plan.ini, when there is one)", .text_value = &o.config},
        {.name = "--format", .value_name = "F", .kind = option_text,
         .help = "text (default), csv or json; for export geojson (default), kml,\n"
                 "csv or html (one page that opens from a file, with Leaflet\n"
                 "from the Debian package libjs-leaflet inside)",
         .text_value = &o.format},
        {.name = "--channels", .value_name = "FILE", .kind = option_file,
         .help = "another channel plan than the program's 48 or the channels= file\n"
                 "of the configuration: one channel in MHz a line (144 to 148),\n"
                 "\"reserved\" after one never suggested, spacing=KHZ, # comments",
         .text_value = &o.channels},
        {.name = "--spacing", .value_name = "KHZ", .kind = option_number,
         .help = "the distance of neighbour channels (default: the plan's, or 10)", .low = 1, .high = 1000,
         .fallback = 10, .has_fallback = true, .expected = "kHz such as 10 or 12.5 (1 to 1000)", .number_value = &o.spacing_khz,
         .given = &o.spacing_given},
        {.name = "--height", .value_name = "FT", .kind = option_feet,
         .help = "antenna height of the new server of channel or the relay\n"
                 "(default 50), or in place of the site's record for coverage",
         .low = 0, .high = 32767, .fallback = 50, .has_fallback = true, .whole_value = &o.height_ft,
         .given = &o.height_given},
        {.name = "--output", .value_name = "FILE", .kind = option_file,
         .help = "where export writes (default: standard output)",
         .unit = "a file name (- for the standard output)", .text_value = &o.output},
        {.name = "--png", .value_name = "FILE", .kind = option_file,
         .help = "draws the findings over a map, fitted to them (profile: the\n"
                 "path; relay, coverage: the candidates or the area)",
         .text_value = &o.png},
        {.name = "--centre", .value_name = "LOCATION", .kind = option_location,
         .help = "the picture's centre (with --png)", .unit = location_words, .needs = "--png",
         .text_value = &o.centre},
        {.name = "--zoom", .value_name = "N", .kind = option_word,
         .help = "screen pixels per map pixel: 0.25, 0.5, 1, 2, 4 or 8 (with --png)", .words = zooms,
         .needs = "--png", .text_value = &o.zoom},
        {.name = "--map", .value_name = "FILE", .kind = option_file,
         .help = "the map drawn (with --png; default the map of plan.ini)", .needs = "--png", .text_value = &o.map},
        {.name = "--dem", .value_name = "PATH", .kind = option_file,
         .help = "a DEM raster, or a directory of them (repeatable; the first\n"
                 "that covers a point wins)",
         .unit = "a raster file or a directory of rasters", .texts = &o.dems},
        {.name = "--k", .value_name = "K", .kind = option_number,
         .help = "the effective Earth radius factor (default 1.333)", .low = 0.1, .high = 100,
         .fallback = default_k_factor, .has_fallback = true, .unit = "an effective Earth radius factor",
         .example = "1.33", .number_value = &o.settings.k},
        {.name = "--max-voids", .value_name = "PCT", .kind = option_percent,
         .help = "the most of the DEM's cells under a path that may be voids\n"
                 "before it has no terrain (default 5)",
         .low = 0, .high = 100, .fallback = default_max_voids_pct, .has_fallback = true, .example = "5",
         .number_value = &o.settings.max_voids_pct},
        {.name = "--freq", .value_name = "MHZ", .kind = option_mhz,
         .help = "the frequency of every path (default: the channel of A)", .low = 1, .high = 100000,
         .example = "145.05", .number_value = &o.settings.frequency_mhz},
        {.name = "--power", .value_name = "W", .kind = option_number, .help = "transmitter power (default 25)",
         .low = 0.001, .high = 1e6, .fallback = budget.power_w, .has_fallback = true, .unit = "watts",
         .example = "25", .number_value = &o.settings.budget.power_w},
        {.name = "--gain", .value_name = "DBI", .kind = option_db, .help = "antenna gain at each end (default 0)",
         .low = -50, .high = 60, .fallback = budget.gain_dbi, .has_fallback = true, .unit = "dBi", .example = "6",
         .number_value = &o.settings.budget.gain_dbi},
        {.name = "--loss", .value_name = "DB", .kind = option_db, .help = "cable loss at each end (default 2)",
         .low = 0, .high = 100, .fallback = budget.cable_db, .has_fallback = true, .example = "2",
         .number_value = &o.settings.budget.cable_db},
        {.name = "--sensitivity", .value_name = "DBM", .kind = option_db,
         .help = "receiver sensitivity (default -117)", .low = -200, .high = 0, .fallback = budget.sensitivity_dbm,
         .has_fallback = true, .unit = "dBm", .example = "-117", .number_value = &o.settings.budget.sensitivity_dbm},
    };
    // the model's, after the budget's
    std::vector<option_declaration> model = model_option_declarations(o.settings, o.model);
    options.insert(options.end(), model.begin(), model.end());
    options.insert(options.end(), {
        {.name = "--height-a", .value_name = "FT", .kind = option_feet,
         .help = "profile: the antenna at A in place of its record's", .low = 0, .high = 32767, .fallback = -1,
         .has_fallback = true, .whole_value = &o.height_a_ft},
        {.name = "--height-b", .value_name = "FT", .kind = option_feet,
         .help = "profile: the antenna at B in place of its record's", .low = 0, .high = 32767, .fallback = -1,
         .has_fallback = true, .whole_value = &o.height_b_ft},
        {.name = "--count", .value_name = "N", .kind = option_count,
         .help = "relay: how many places it names (default 5)", .low = 1, .high = 1000, .fallback = 5,
         .has_fallback = true, .whole_value = &o.count},
        {.name = "--channel", .value_name = "MHZ", .kind = option_mhz,
         .help = "coverage: every server on the channel, in place of a SITE", .low = 1, .high = 100000,
         .unit = "a channel in MHz", .example = "145.01", .number_value = &o.channel_mhz,
         .given = &o.channel_given},
        {.name = "--radius", .value_name = "MILES", .kind = option_miles,
         .help = "coverage: the radius (default: the budget's reach over the\n"
                 "model's area mode, within the DEM's extent)",
         .low = 0.01, .high = 1000, .example = "18.6", .number_value = &o.radius_miles},
        {.name = "--rx-height", .value_name = "FT", .kind = option_feet,
         .help = "coverage: the receivers' antenna (default 30)", .low = 0, .high = 32767, .fallback = 30,
         .has_fallback = true, .whole_value = &o.rx_height_ft},
        {.name = "--kml", .value_name = "FILE", .kind = option_file,
         .help = "coverage: a KML overlay of its cells (NAME-overlay.png beside\n"
                 "NAME.kml), its legend (NAME-legend.png), the sites and places",
         .text_value = &o.kml},
        {.name = "--kmz", .value_name = "FILE", .kind = option_file,
         .help = "coverage: the KML and its pictures in one archive", .text_value = &o.kmz},
        {.name = "--geotiff", .value_name = "FILE", .kind = option_file,
         .help = "coverage: the clearance ratio, path loss and margin as a GeoTIFF", .text_value = &o.geotiff},
        {.name = "--geotiff-crs", .value_name = "CRS", .kind = option_word,
         .help = "coverage: EPSG:4326 (default, the cells' own grid) or EPSG:3857\n"
                 "(web maps, by GDAL's warper)",
         .words = geotiff_crs_words, .needs = "--geotiff", .text_value = &o.geotiff_crs},
        {.name = "--coverage", .value_name = "FILE", .kind = option_file,
         .help = "export --format html: a GeoTIFF of coverage --geotiff laid over\n"
                 "the page",
         .text_value = &o.coverage},
    });
    return options;
}
