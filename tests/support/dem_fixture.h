// SPDX-License-Identifier: GPL-3.0-or-later
// Synthetic DEMs the tests write through GDAL: small GeoTIFFs of given cells.
#pragma once

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <functional>
#include <string>
#include <vector>

#include "geo/geo.h"
#include "scratch_dir.h"

struct synthetic_dem {
    double west, north;  // degrees east and north of the top left corner
    double cell;         // degrees a cell, both ways
    int columns, rows;
    std::function<double(int column, int row)> height;  // metres
    double nodata = -32768;
    int epsg = 4326;
};

// The centre of a cell, as the program writes positions (west positive).
inline lat_lon cell_centre(const synthetic_dem& d, double column, double row) {
    return {d.north - (row + 0.5) * d.cell, -(d.west + (column + 0.5) * d.cell)};
}

inline std::string write_dem(const std::string& name, const synthetic_dem& d) {
    GDALAllRegister();
    std::string path = write_file(name, "");
    GDALDatasetH set =
        GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), d.columns, d.rows, 1, GDT_Float32, nullptr);
    EXPECT_NE(set, nullptr) << path;
    double transform[6] = {d.west, d.cell, 0, d.north, 0, -d.cell};
    if (d.epsg != 4326) {
        // a projected grid: metres, whatever the degrees given
        transform[0] = 500000;
        transform[1] = 1000;
        transform[3] = 5500000;
        transform[5] = -1000;
    }
    GDALSetGeoTransform(set, transform);
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, d.epsg);
    char* wkt = nullptr;
    OSRExportToWkt(srs, &wkt);
    GDALSetProjection(set, wkt);
    CPLFree(wkt);
    OSRDestroySpatialReference(srs);
    GDALRasterBandH band = GDALGetRasterBand(set, 1);
    GDALSetRasterNoDataValue(band, d.nodata);
    std::vector<float> cells(static_cast<size_t>(d.columns) * d.rows);
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < d.columns; ++c)
            cells[static_cast<size_t>(r) * d.columns + c] = static_cast<float>(d.height(c, r));
    EXPECT_EQ(GDALRasterIO(band, GF_Write, 0, 0, d.columns, d.rows, cells.data(), d.columns, d.rows, GDT_Float32, 0, 0),
              CE_None);
    GDALClose(set);
    return path;
}
