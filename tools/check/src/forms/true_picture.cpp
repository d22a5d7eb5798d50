// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/true_picture.h"

#include <algorithm>
#include <cmath>

#include "core/state.h"
#include "draw/png.h"
#include "geo/geo.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "radio/relief.h"

namespace {

// The relief in greys subdued enough that the map's colours stay the brightest: level
// ground a middle grey.
uint32_t grey_of(uint8_t shade) {
    // Shade 0 stays black, apart from the greys. The others run from 48 to 198 in whole numbers: 1
    // gives 48, 128 gives 48 + 75 = 123, and 255 gives 198.
    if (shade == 0) return 0;
    uint32_t g = 48 + shade * 150 / 255;
    return g << 16 | g << 8 | g;
}

// Scales red, green and blue apart, so 200 at 0.3 becomes 60. f must lie between 0 and 1: a
// product above 255 would spill into the next colour's bits.
uint32_t scaled(uint32_t rgb, double f) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) out |= static_cast<uint32_t>(std::lround(((rgb >> shift) & 0xFF) * f)) << shift;
    return out;
}

}  // namespace

bool relief_under_screen(const dem_set* dem, true_picture& picture, std::string& error) {
    picture.width = screen_width, picture.height = screen_height;
    // Sized and blackened before anything can fail, so without a DEM this is already the finished
    // picture.
    picture.pixels.assign(static_cast<size_t>(screen_width) * screen_height, 0);
    picture.relief = dem != nullptr;
    if (!dem) return true;
    int ox = state.screen_maxx / 2, oy = state.screen_maxy / 2;
    // View coordinates count from the middle of the screen, and the extra half pixel moves from
    // the first pixel's centre to its outer corner, where the frame starts.
    lat_lon corner = view_to_latlon(-ox - 0.5, -oy - 0.5);
    relief_frame frame{corner.lat, corner.lon, state.zoom / static_cast<double>(state.map_scale), screen_width,
                       screen_height};
    std::vector<uint8_t> shade;
    if (!shade_relief(*dem, frame, shade, error)) return false;
    for (size_t i = 0; i < shade.size(); ++i) picture.pixels[i] = grey_of(shade[i]);
    return true;
}

// Points outside the picture are ignored, so a shape may run over the edge. Each colour is mixed
// apart: 100 below and 200 above at opacity 0.25 give 75 + 50 = 125.
void blend(true_picture& picture, int x, int y, uint32_t rgb, double opacity) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
    uint32_t& p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        double mixed = ((p >> shift) & 0xFF) * (1 - opacity) + ((rgb >> shift) & 0xFF) * opacity;
        out |= static_cast<uint32_t>(std::lround(mixed)) << shift;
    }
    p = out;
}

// The picture must already have the screen's size, as the loops run over the screen without
// checking bounds. Text cells are darkened first and the drawn pixels laid on after, so the
// lettering keeps its full colour.
void draw_screen_over(true_picture& picture) {
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col) {
            if (!screen.cell_char[row][col]) continue;
            for (int y = row * cell_height; y < (row + 1) * cell_height; ++y)
                for (int x = col * cell_width; x < (col + 1) * cell_width; ++x) {
                    uint32_t& p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
                    p = scaled(p, 0.3);
                }
        }
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (uint8_t c = screen.pixels[y][x]) picture.pixels[static_cast<size_t>(y) * picture.width + x] = palette_rgb[c & 15];
}

bool write_true_picture(const true_picture& picture, const std::string& path, std::string& error) {
    std::string bytes;
    int failure = encode_png_rgb(picture.width, picture.height, picture.pixels.data(), bytes)
                      ? replace_file_content(path.c_str(), bytes)
                      : 0;
    // Empty bytes mean that the encoding gave nothing, which is reported without a reason; a
    // failed replacement adds the file error's text.
    if (bytes.empty() || failure) {
        error = "cannot write the picture " + path + (failure ? std::string(": ") + file_error_text(failure) : "");
        return false;
    }
    return true;
}
