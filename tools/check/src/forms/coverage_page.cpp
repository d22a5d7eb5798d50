// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/coverage_page.h"

#include <cmath>

#include "draw/target.h"
#include "forms/coverage_colours.h"
#include "radio/geotiff.h"

namespace {

// The metadata of coverage --geotiff that says what its bands are.
const char* const coverage_bands = "1 clearance ratio, 2 path loss dB, 3 margin dB";

}  // namespace

// Passes on the cells' picture and the box, but not legend_png: the legend goes over as keys.
page_overlay page_overlay_of(const coverage_overlay& overlay) {
    page_overlay page;
    page.label = overlay.title;
    page.png = overlay.png;
    page.north = overlay.north;
    page.south = overlay.south;
    page.east = overlay.east;
    page.west = overlay.west;
    for (const overlay_key& k : overlay.keys) {
        page.keys.push_back({"colour " + std::to_string(k.colour), palette_rgb[k.colour & 15],
                             k.beyond >= 0 ? k.label + ", in line of sight" : k.label});
        // A key with a darker colour becomes two, one for each side of the line of sight, so that
        // each key has a single colour.
        if (k.beyond >= 0)
            page.keys.push_back({"colour " + std::to_string(k.beyond), palette_rgb[k.beyond & 15],
                                 k.label + ", beyond the line of sight"});
    }
    return page;
}

// The overlay is left untouched until the file has been read and accepted. Its legend_png is not
// drawn here.
bool coverage_geotiff_overlay(const std::string& path, coverage_overlay& overlay, std::string& error) {
    geotiff_grid grid;
    if (!read_geotiff(path, most_overlay_side, grid, error)) return false;
    std::string bands, site;
    for (const auto& [key, value] : grid.metadata) {
        if (key == "BANDS") bands = value;
        if (key == "SITE") site = value;
    }
    // The count is checked along with the text because bands 0 and 2 are indexed below. A file
    // without BANDS fails here too.
    if (bands != coverage_bands || grid.bands.size() != 3) {
        error = "the GeoTIFF " + path + " is not one of coverage --geotiff: its bands are not " + coverage_bands;
        return false;
    }
    // SITE is "NAME LAT,LON" for a site, "MHZ MHz" for a channel: the name alone.
    size_t last = site.rfind(' ');
    // A comma after the last space marks a position: "HILL 42.1,-71.5" becomes "HILL", while
    // "145.050 MHz" is kept whole.
    if (last != std::string::npos && site.find(',', last) != std::string::npos) site.resize(last);
    overlay.title = "Coverage of " + site;
    overlay.keys = margin_keys();
    const std::vector<float>&ratio = grid.bands[0], &margin = grid.bands[2];
    auto colour = [&](int c, int r) {
        size_t i = static_cast<size_t>(r) * grid.width + c;
        // A cell without a margin is NaN and stays transparent. A clearance ratio of 0 or more
        // picks the lighter colour, in line of sight.
        return std::isnan(margin[i]) ? 0 : margin_colour(margin[i], ratio[i] >= 0);
    };
    // No half cell is taken off here, so the grid's west_e and north must already be its outer
    // corner.
    return make_overlay(grid.width, grid.height, grid.west_e, grid.north, grid.step_lon, grid.step_lat, colour, overlay,
                        error);
}
