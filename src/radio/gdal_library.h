// SPDX-License-Identifier: GPL-3.0-or-later
// GDAL, loaded at its first use, when a DEM is opened or a GeoTIFF made: a program that
// never asks for one (the viewer, the planner's answers without a DEM) never pays the
// start of GDAL's hundred libraries (some 23 ms a run), nor needs them installed. The
// calls the radio layer makes, by their GDAL names; only this layer knows GDAL.
#pragma once

#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdal_utils.h>
#include <ogr_srs_api.h>

#include <string>

struct gdal_library {
    decltype(&::GDALAllRegister) GDALAllRegister;
    decltype(&::CPLSetErrorHandler) CPLSetErrorHandler;
    decltype(&::CPLQuietErrorHandler) CPLQuietErrorHandler;
    decltype(&::GDALSetCacheMax64) GDALSetCacheMax64;
    decltype(&::GDALOpenEx) GDALOpenEx;
    decltype(&::GDALClose) GDALClose;
    decltype(&::GDALGetRasterCount) GDALGetRasterCount;
    decltype(&::GDALGetGeoTransform) GDALGetGeoTransform;
    decltype(&::GDALGetSpatialRef) GDALGetSpatialRef;
    decltype(&::OSRIsGeographic) OSRIsGeographic;
    decltype(&::OSRGetName) OSRGetName;
    decltype(&::GDALGetRasterXSize) GDALGetRasterXSize;
    decltype(&::GDALGetRasterYSize) GDALGetRasterYSize;
    decltype(&::GDALGetRasterBand) GDALGetRasterBand;
    decltype(&::GDALGetRasterNoDataValue) GDALGetRasterNoDataValue;
    decltype(&::GDALGetRasterScale) GDALGetRasterScale;
    decltype(&::GDALGetRasterOffset) GDALGetRasterOffset;
    decltype(&::GDALGetRasterUnitType) GDALGetRasterUnitType;
    decltype(&::GDALGetRasterDataType) GDALGetRasterDataType;
    decltype(&::GDALGetDataTypeSizeBytes) GDALGetDataTypeSizeBytes;
    decltype(&::GDALGetBlockSize) GDALGetBlockSize;
    decltype(&::VSIReadDirRecursive) VSIReadDirRecursive;
    decltype(&::CSLDestroy) CSLDestroy;
    decltype(&::GDALRasterIO) GDALRasterIO;
    // the GeoTIFF of geotiff.h
    decltype(&::GDALGetDriverByName) GDALGetDriverByName;
    decltype(&::GDALCreate) GDALCreate;
    decltype(&::GDALSetGeoTransform) GDALSetGeoTransform;
    decltype(&::GDALSetProjection) GDALSetProjection;
    decltype(&::GDALSetMetadataItem) GDALSetMetadataItem;
    decltype(&::GDALSetRasterNoDataValue) GDALSetRasterNoDataValue;
    decltype(&::GDALSetDescription) GDALSetDescription;
    decltype(&::OSRNewSpatialReference) OSRNewSpatialReference;
    decltype(&::OSRImportFromEPSG) OSRImportFromEPSG;
    decltype(&::OSRExportToWkt) OSRExportToWkt;
    decltype(&::OSRDestroySpatialReference) OSRDestroySpatialReference;
    decltype(&::VSIGetMemFileBuffer) VSIGetMemFileBuffer;
    decltype(&::VSIFree) VSIFree;
    decltype(&::CPLGetLastErrorMsg) CPLGetLastErrorMsg;
    // the shaded relief of relief.h
    decltype(&::GDALDEMProcessingOptionsNew) GDALDEMProcessingOptionsNew;
    decltype(&::GDALDEMProcessingOptionsFree) GDALDEMProcessingOptionsFree;
    decltype(&::GDALDEMProcessing) GDALDEMProcessing;
    // the GeoTIFF in another CRS, by GDAL's warper
    decltype(&::GDALWarpAppOptionsNew) GDALWarpAppOptionsNew;
    decltype(&::GDALWarpAppOptionsFree) GDALWarpAppOptionsFree;
    decltype(&::GDALWarp) GDALWarp;
    decltype(&::VSIUnlink) VSIUnlink;
    // the coverage GeoTIFF read back for the web page
    decltype(&::GDALGetMetadataItem) GDALGetMetadataItem;
    decltype(&::GDALGetDescription) GDALGetDescription;
};

// GDAL's own cache of the blocks it has read, held to 64 MB.
constexpr long long gdal_cache_bytes = 64ll << 20;

// The library, loaded (once, from any thread) with its drivers registered, its
// errors kept quiet and its block cache at gdal_cache_bytes; null with a message
// naming the library when it cannot be loaded.
const gdal_library* load_gdal(std::string& error);
