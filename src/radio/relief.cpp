// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/relief.h"

#include <cmath>

#include "radio/gdal_library.h"
#include "radio/units.h"

namespace {

const float no_ground = -32768;

// The heights at the centres of the frame's pixels, no_ground where the DEM has none.
std::vector<float> heights_of(const dem_set& dem, const relief_frame& f) {
    std::vector<float> heights(static_cast<size_t>(f.width) * f.height, no_ground);
    dem_cursor cursor(dem);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            double metres;
            lat_lon at{f.north - (y + 0.5) * f.step_degrees, f.west - (x + 0.5) * f.step_degrees};
            if (dem_ground(cursor, at, metres)) heights[static_cast<size_t>(y) * f.width + x] = static_cast<float>(metres);
        }
    return heights;
}

}  // namespace

bool shade_relief(const dem_set& dem, const relief_frame& frame, std::vector<uint8_t>& shade, std::string& error) {
    shade.assign(static_cast<size_t>(frame.width) * frame.height, 0);
    if (frame.width <= 0 || frame.height <= 0) return true;
    const gdal_library* g = load_gdal(error);
    if (!g) return false;
    std::vector<float> heights = heights_of(dem, frame);
    GDALDatasetH ground = g->GDALCreate(g->GDALGetDriverByName("MEM"), "", frame.width, frame.height, 1, GDT_Float32, nullptr);
    if (!ground) {
        error = std::string("cannot shade the relief: ") + g->CPLGetLastErrorMsg();
        return false;
    }
    // The pixels in metres on the ground, so that the slopes are true ones: a degree
    // of longitude is shorter by the cosine of the latitude.
    double middle = (frame.north - frame.height * frame.step_degrees / 2) * M_PI / 180;
    double metres = frame.step_degrees * M_PI / 180 * earth_radius_m;
    double transform[6] = {0, metres * std::cos(middle), 0, 0, 0, -metres};
    g->GDALSetGeoTransform(ground, transform);
    GDALRasterBandH band = g->GDALGetRasterBand(ground, 1);
    g->GDALSetRasterNoDataValue(band, no_ground);
    bool ok = g->GDALRasterIO(band, GF_Write, 0, 0, frame.width, frame.height, heights.data(), frame.width,
                              frame.height, GDT_Float32, 0, 0) == CE_None;
    char of[] = "-of", mem[] = "MEM", edges[] = "-compute_edges";
    char* words[] = {of, mem, edges, nullptr};
    GDALDEMProcessingOptions* options = ok ? g->GDALDEMProcessingOptionsNew(words, nullptr) : nullptr;
    GDALDatasetH shaded = options ? g->GDALDEMProcessing("", ground, "hillshade", nullptr, options, nullptr) : nullptr;
    if (options) g->GDALDEMProcessingOptionsFree(options);
    ok = shaded && g->GDALRasterIO(g->GDALGetRasterBand(shaded, 1), GF_Read, 0, 0, frame.width, frame.height,
                                   shade.data(), frame.width, frame.height, GDT_Byte, 0, 0) == CE_None;
    if (!ok) error = std::string("cannot shade the relief: ") + g->CPLGetLastErrorMsg();
    if (shaded) g->GDALClose(shaded);
    g->GDALClose(ground);
    return ok;
}
