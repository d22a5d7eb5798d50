// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/relief.h"

#include <cmath>

#include "radio/gdal_library.h"
#include "radio/units.h"

namespace {

const float no_ground = -32768;

// The grid the ground is shaded on: the DEM's own cells where they are larger than the
// picture's pixels (so that the shading shows the ground's slopes, not the facets of
// an interpolation between cells), else the pixels; a cell of margin all round.
struct shade_grid {
    double north, west, step;  // degrees north and west of the first point; its spacing
    int width, height;
};

shade_grid grid_for(const dem_set& dem, const relief_frame& f) {
    lat_lon middle{f.north - f.height * f.step_degrees / 2, f.west - f.width * f.step_degrees / 2};
    int raster = covering_raster(dem, middle);
    if (raster < 0 && !dem.rasters.empty()) raster = 0;  // the frame's middle beyond the DEM
    double spacing = raster < 0 ? 0 : std::fabs(dem.rasters[raster].transform[5]);
    if (spacing <= f.step_degrees)
        return {f.north - 0.5 * f.step_degrees, f.west - 0.5 * f.step_degrees, f.step_degrees, f.width, f.height};
    // on the centres of the raster's cells, from one north and west of the frame's corner
    const double* t = dem.rasters[raster].transform;
    double first_east = t[0] + (std::floor((-f.west - t[0]) / spacing - 0.5) + 0.5 - 1) * spacing;
    double first_north = t[3] - (std::floor((t[3] - f.north) / spacing - 0.5) + 0.5 - 1) * spacing;
    return {first_north, -first_east, spacing, static_cast<int>(std::ceil(f.width * f.step_degrees / spacing)) + 3,
            static_cast<int>(std::ceil(f.height * f.step_degrees / spacing)) + 3};
}

// The heights at the grid's points, no_ground where the DEM has none.
std::vector<float> heights_of(const dem_set& dem, const shade_grid& g) {
    std::vector<float> heights(static_cast<size_t>(g.width) * g.height, no_ground);
    dem_cursor cursor(dem);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            double metres;
            if (dem_ground(cursor, {g.north - y * g.step, g.west - x * g.step}, metres))
                heights[static_cast<size_t>(y) * g.width + x] = static_cast<float>(metres);
        }
    return heights;
}

// The shade at the frame's pixel centres, bilinear between the grid's points that
// have ground; none where the nearest point has none, so that the DEM's edge stays
// where it is.
void resample(const std::vector<uint8_t>& shaded, const shade_grid& g, const relief_frame& f, std::vector<uint8_t>& shade) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            double gx = (g.west - (f.west - (x + 0.5) * f.step_degrees)) / g.step;
            double gy = (g.north - (f.north - (y + 0.5) * f.step_degrees)) / g.step;
            int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
            double fx = gx - x0, fy = gy - y0, sum = 0, weights = 0;
            int nearest = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int px = x0 + dx, py = y0 + dy;
                    if (px < 0 || py < 0 || px >= g.width || py >= g.height) continue;
                    uint8_t v = shaded[static_cast<size_t>(py) * g.width + px];
                    if ((fx >= 0.5) == (dx == 1) && (fy >= 0.5) == (dy == 1)) nearest = v;
                    double w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
                    if (v) sum += w * v, weights += w;
                }
            shade[static_cast<size_t>(y) * f.width + x] =
                nearest && weights > 0 ? static_cast<uint8_t>(std::lround(sum / weights)) : 0;
        }
}

}  // namespace

bool shade_relief(const dem_set& dem, const relief_frame& frame, std::vector<uint8_t>& shade, std::string& error) {
    shade.assign(static_cast<size_t>(frame.width) * frame.height, 0);
    if (frame.width <= 0 || frame.height <= 0) return true;
    const gdal_library* g = load_gdal(error);
    if (!g) return false;
    shade_grid grid = grid_for(dem, frame);
    std::vector<float> heights = heights_of(dem, grid);
    GDALDatasetH ground = g->GDALCreate(g->GDALGetDriverByName("MEM"), "", grid.width, grid.height, 1, GDT_Float32, nullptr);
    if (!ground) {
        error = std::string("cannot shade the relief: ") + g->CPLGetLastErrorMsg();
        return false;
    }
    // The pixels in metres on the ground, so that the slopes are true ones: a degree
    // of longitude is shorter by the cosine of the latitude.
    double middle = (frame.north - frame.height * frame.step_degrees / 2) * M_PI / 180;
    double metres = grid.step * M_PI / 180 * earth_radius_m;
    double transform[6] = {0, metres * std::cos(middle), 0, 0, 0, -metres};
    g->GDALSetGeoTransform(ground, transform);
    GDALRasterBandH band = g->GDALGetRasterBand(ground, 1);
    g->GDALSetRasterNoDataValue(band, no_ground);
    bool ok = g->GDALRasterIO(band, GF_Write, 0, 0, grid.width, grid.height, heights.data(), grid.width, grid.height,
                              GDT_Float32, 0, 0) == CE_None;
    char of[] = "-of", mem[] = "MEM", edges[] = "-compute_edges", z[] = "-z";
    std::string exaggeration = std::to_string(relief_exaggeration);
    char* words[] = {of, mem, edges, z, exaggeration.data(), nullptr};
    GDALDEMProcessingOptions* options = ok ? g->GDALDEMProcessingOptionsNew(words, nullptr) : nullptr;
    GDALDatasetH shaded = options ? g->GDALDEMProcessing("", ground, "hillshade", nullptr, options, nullptr) : nullptr;
    if (options) g->GDALDEMProcessingOptionsFree(options);
    std::vector<uint8_t> shaded_grid(heights.size());
    ok = shaded && g->GDALRasterIO(g->GDALGetRasterBand(shaded, 1), GF_Read, 0, 0, grid.width, grid.height,
                                   shaded_grid.data(), grid.width, grid.height, GDT_Byte, 0, 0) == CE_None;
    if (ok) resample(shaded_grid, grid, frame, shade);
    if (!ok) error = std::string("cannot shade the relief: ") + g->CPLGetLastErrorMsg();
    if (shaded) g->GDALClose(shaded);
    g->GDALClose(ground);
    return ok;
}
