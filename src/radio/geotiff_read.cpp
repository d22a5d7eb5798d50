// SPDX-License-Identifier: GPL-3.0-or-later
// A GeoTIFF read back through GDAL, warped into degrees when it is in another CRS.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "radio/gdal_library.h"
#include "radio/geotiff.h"

namespace {

// The dataset warped into EPSG:4326 in memory, nearest cell: open, or null.
GDALDatasetH into_degrees(const gdal_library* g, GDALDatasetH source, const std::string& memory) {
    // Nearest cell keeps the values as stored, with none blended between neighbours.
    const char* words[] = {"-t_srs", "EPSG:4326", "-r", "near", "-of", "GTiff", nullptr};
    GDALWarpAppOptions* options = g->GDALWarpAppOptionsNew(const_cast<char**>(words), nullptr);
    if (!options) return nullptr;
    int usage_failed = 0;
    GDALDatasetH result = g->GDALWarp(memory.c_str(), nullptr, 1, &source, options, &usage_failed);
    g->GDALWarpAppOptionsFree(options);
    return result;
}

}  // namespace

// Opens the file, warps it if needed, then reads each band reduced to most_side, which must be
// above zero as it divides. Metadata is appended to the grid, so pass a fresh one; after a false
// return the grid may be partly filled.
bool read_geotiff(const std::string& path, int most_side, geotiff_grid& grid, std::string& error) {
    const gdal_library* g = load_gdal(error);
    if (!g) return false;
    GDALDatasetH set = g->GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!set) {
        error = "cannot read the GeoTIFF " + path + ": " + g->CPLGetLastErrorMsg();
        return false;
    }
    double t[6];
    // This reference belongs to the dataset and must not be used once set is closed, which is why
    // the CRS is tested before the warp.
    OGRSpatialReferenceH srs = g->GDALGetSpatialRef(set);
    if (g->GDALGetGeoTransform(set, t) != CE_None || !srs) {
        g->GDALClose(set);
        error = "the GeoTIFF " + path + " has no georeference";
        return false;
    }
    // Read from the file's own dataset, before a warp replaces it. Keys the file lacks are left
    // out.
    for (const char* key : {"SITE", "BANDS", "RADIUS_MILES", "FREQUENCY_MHZ", "HEIGHT_FT", "RX_HEIGHT_FT"})
        if (const char* value = g->GDALGetMetadataItem(set, key, nullptr)) grid.metadata.push_back({key, value});
    static std::atomic<int> serial{0};
    std::string memory = "/vsimem/packetplan-read-" + std::to_string(serial++) + ".tif";
    bool warped = !g->OSRIsGeographic(srs);
    if (warped) {
        GDALDatasetH degrees = into_degrees(g, set, memory);
        g->GDALClose(set);
        // From here set is the warped dataset, or null, and t is read again because the old
        // transform was in the units of the former CRS.
        set = degrees;
        if (!set || g->GDALGetGeoTransform(set, t) != CE_None) {
            error = "cannot warp the GeoTIFF " + path + " into degrees: " + g->CPLGetLastErrorMsg();
            if (set) g->GDALClose(set);
            g->VSIUnlink(memory.c_str());
            return false;
        }
    }
    int columns = g->GDALGetRasterXSize(set), rows = g->GDALGetRasterYSize(set);
    // Rounded up so that the longer side fits: 2500 x 1000 cells with most_side 1000 give 2.5, so
    // f is 3 and the grid 833 x 333. A raster already small enough keeps f at 1.
    int f = std::max(1, static_cast<int>(std::ceil(std::max(columns, rows) / static_cast<double>(most_side))));
    grid.width = std::max(1, columns / f);
    grid.height = std::max(1, rows / f);
    grid.west_e = t[0];
    grid.north = t[3];
    // The steps are stretched so that the grid spans the same ground after the division drops a
    // remainder: 2500 columns read as 833 make each step 2500/833, about 3.001 cells, not 3.
    grid.step_lon = t[1] * columns / grid.width;
    grid.step_lat = -t[5] * rows / grid.height;
    // Rotated or south-up grids are refused, since the grid has only a corner and two steps to
    // describe itself. The band loop is then skipped.
    bool read = t[2] == 0 && t[4] == 0 && t[5] < 0;
    int count = g->GDALGetRasterCount(set);
    grid.bands.assign(static_cast<size_t>(count), {});
    for (int b = 0; b < count && read; ++b) {
        GDALRasterBandH band = g->GDALGetRasterBand(set, b + 1);
        std::vector<float>& values = grid.bands[static_cast<size_t>(b)];
        values.assign(static_cast<size_t>(grid.width) * grid.height, NAN);
        // GDAL takes every f-th cell when the buffer is smaller than the window.
        read = g->GDALRasterIO(band, GF_Read, 0, 0, columns, rows, values.data(), grid.width, grid.height, GDT_Float32, 0,
                               0) == CE_None;
        int has = 0;
        double nodata = g->GDALGetRasterNoDataValue(band, &has);
        // A NaN no-data value needs no replacing. Any other is rounded to float first, as the
        // cells were, or a value such as -9999.9 would never compare equal.
        if (has && !std::isnan(nodata))
            for (float& v : values)
                if (v == static_cast<float>(nodata)) v = NAN;
    }
    g->GDALClose(set);
    // The warped file stays in memory until unlinked, and is removed only after its dataset is
    // closed.
    if (warped) g->VSIUnlink(memory.c_str());
    if (!read) {
        // The grid's shape is checked first because GDAL reports no error for it.
        error = "cannot read the GeoTIFF " + path + ": " + (t[2] != 0 || t[4] != 0 || t[5] >= 0 ? "its grid is not north up" : g->CPLGetLastErrorMsg());
        return false;
    }
    return true;
}
