// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/geotiff.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "radio/gdal_library.h"

bool geotiff_bytes(const geotiff_bands& raster, std::string& bytes, std::string& error) {
    const gdal_library* g = load_gdal(error);
    if (!g) return false;
    // Written in memory by GDAL, under a name of this call's own.
    static std::atomic<int> serial{0};
    std::string memory = "/vsimem/packetplan-raster-" + std::to_string(serial++) + ".tif";
    int width = std::max(1, raster.width), height = std::max(1, raster.height);
    int count = static_cast<int>(raster.names.size());
    GDALDatasetH set =
        g->GDALCreate(g->GDALGetDriverByName("GTiff"), memory.c_str(), width, height, count, GDT_Float32, nullptr);
    if (!set) {
        error = g->CPLGetLastErrorMsg();
        return false;
    }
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
        GDALRasterBandH band = g->GDALGetRasterBand(set, b + 1);
        g->GDALSetRasterNoDataValue(band, NAN);
        g->GDALSetDescription(band, raster.names[b].c_str());
        std::vector<float> row(width, NAN);
        for (int r = 0; r < raster.height; ++r) {
            raster.row(b, r, row);
            written = written && g->GDALRasterIO(band, GF_Write, 0, r, raster.width, 1, row.data(), raster.width, 1,
                                                 GDT_Float32, 0, 0) == CE_None;
        }
    }
    g->GDALClose(set);
    vsi_l_offset length = 0;
    GByte* content = g->VSIGetMemFileBuffer(memory.c_str(), &length, TRUE);
    bytes.assign(reinterpret_cast<const char*>(content), static_cast<size_t>(length));
    g->VSIFree(content);
    if (!written || bytes.empty()) {
        error = g->CPLGetLastErrorMsg();
        return false;
    }
    return true;
}
