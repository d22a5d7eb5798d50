// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/geotiff.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "radio/gdal_library.h"

namespace {

// The file GDAL wrote in memory, taken out of it.
std::string take_memory_file(const gdal_library* g, const std::string& memory) {
    // TRUE takes the buffer away from GDAL's memory file system and removes the file's name there,
    // so the buffer is ours to free with VSIFree and the name needs no unlinking afterwards.
    vsi_l_offset length = 0;
    GByte* content = g->VSIGetMemFileBuffer(memory.c_str(), &length, TRUE);
    std::string bytes(reinterpret_cast<const char*>(content), static_cast<size_t>(length));
    g->VSIFree(content);
    return bytes;
}

// The GeoTIFF in memory at from warped into EPSG:epsg, nearest cell, no-data NaN: its
// bytes, empty when the warper fails.
std::string warped(const gdal_library* g, const std::string& from, int epsg, const std::string& to) {
    GDALDatasetH source = g->GDALOpenEx(from.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!source) return "";
    std::string crs = "EPSG:" + std::to_string(epsg);
    // The list must end in a null pointer, which is how GDAL finds its length.
    const char* words[] = {"-t_srs", crs.c_str(), "-r", "near", "-of", "GTiff", "-dstnodata", "nan", nullptr};
    GDALWarpAppOptions* options = g->GDALWarpAppOptionsNew(const_cast<char**>(words), nullptr);
    std::string bytes;
    if (options) {
        int usage_failed = 0;
        // With no destination dataset given, GDALWarp creates one at the name in to, its size and
        // resolution worked out by the warper.
        GDALDatasetH result = g->GDALWarp(to.c_str(), nullptr, 1, &source, options, &usage_failed);
        if (result) {
            // Closing writes out what GDAL still holds, so it must come before the bytes are
            // taken.
            g->GDALClose(result);
            bytes = take_memory_file(g, to);
        }
        g->GDALWarpAppOptionsFree(options);
    }
    g->GDALClose(source);
    // When bytes were taken the name is already gone; this clears whatever a failed warp may have
    // left in memory.
    if (bytes.empty()) g->VSIUnlink(to.c_str());
    return bytes;
}

}  // namespace

// Creates the raster in GDAL's memory files, writes it row by row, closes it, then takes the bytes
// either directly or through warped. On false, error holds the reason.
bool geotiff_bytes(const geotiff_bands& raster, std::string& bytes, std::string& error) {
    const gdal_library* g = load_gdal(error);
    if (!g) return false;
    // Written in memory by GDAL, under a name of this call's own.
    static std::atomic<int> serial{0};
    // Names under /vsimem are shared by the whole process, so the atomic count keeps calls in
    // different threads from writing over each other's file.
    std::string memory = "/vsimem/packetplan-raster-" + std::to_string(serial++) + ".tif";
    // GDAL makes no raster without cells, so an empty side becomes 1.
    int width = std::max(1, raster.width), height = std::max(1, raster.height);
    int count = static_cast<int>(raster.names.size());
    GDALDatasetH set =
        g->GDALCreate(g->GDALGetDriverByName("GTiff"), memory.c_str(), width, height, count, GDT_Float32, nullptr);
    if (!set) {
        error = g->CPLGetLastErrorMsg();
        return false;
    }
    // GDAL's order is west edge, cell width, row rotation, north edge, column rotation, cell
    // height. The height is negative because rows run southward from the north edge.
    double transform[6] = {raster.west_e, raster.step_lon, 0, raster.north, 0, -raster.step_lat};
    g->GDALSetGeoTransform(set, transform);
    OGRSpatialReferenceH srs = g->OSRNewSpatialReference(nullptr);
    g->OSRImportFromEPSG(srs, 4326);
    char* wkt = nullptr;
    g->OSRExportToWkt(srs, &wkt);
    g->GDALSetProjection(set, wkt);
    g->VSIFree(wkt);
    g->OSRDestroySpatialReference(srs);
    for (const auto& [key, value] : raster.metadata) g->GDALSetMetadataItem(set, key.c_str(), value.c_str(), nullptr);
    bool written = true;
    for (int b = 0; b < count; ++b) {
        // GDAL counts bands from 1, the names and the row callback from 0.
        GDALRasterBandH band = g->GDALGetRasterBand(set, b + 1);
        g->GDALSetRasterNoDataValue(band, NAN);
        g->GDALSetDescription(band, raster.names[b].c_str());
        // One buffer serves all rows of the band and is not reset between them, so the callback
        // must set every value, NaN included; one it skips keeps the value of the row before.
        std::vector<float> row(width, NAN);
        for (int r = 0; r < raster.height; ++r) {
            raster.row(b, r, row);
            // After a failed write the remaining rows are still asked for but no longer written.
            written = written && g->GDALRasterIO(band, GF_Write, 0, r, raster.width, 1, row.data(), raster.width, 1,
                                                 GDT_Float32, 0, 0) == CE_None;
        }
    }
    // The file in memory is complete only once the dataset is closed, so both branches below
    // depend on this.
    g->GDALClose(set);
    if (written && raster.epsg != 4326) {
        // Drops the four characters of ".tif": packetplan-raster-7.tif gives
        // packetplan-raster-7-warped.tif, as unique as the first name.
        std::string target = memory.substr(0, memory.size() - 4) + "-warped.tif";
        bytes = warped(g, memory, raster.epsg, target);
        // The warp only read the first file, so it still has to be removed here.
        g->VSIUnlink(memory.c_str());
    } else {
        bytes = take_memory_file(g, memory);
    }
    if (!written || bytes.empty()) {
        error = g->CPLGetLastErrorMsg();
        if (error.empty()) error = "GDAL's warper made nothing";
        return false;
    }
    return true;
}
