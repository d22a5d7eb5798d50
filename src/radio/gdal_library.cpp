// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/gdal_library.h"

#include <dlfcn.h>

#include <mutex>

namespace {

gdal_library library;
const gdal_library* loaded = nullptr;
std::string failure;

template <typename F>
bool take(void* handle, const char* name, F& call) {
    call = reinterpret_cast<F>(dlsym(handle, name));
    if (!call) failure = std::string("cannot load GDAL: ") + GDAL_SONAME + " has no " + name;
    return call != nullptr;
}

void load() {
    void* handle = dlopen(GDAL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        failure = std::string("cannot load GDAL (") + GDAL_SONAME + ", Debian's libgdal): " + (why ? why : "not found");
        return;
    }
    gdal_library& g = library;
    bool all = take(handle, "GDALAllRegister", g.GDALAllRegister) &&
               take(handle, "CPLSetErrorHandler", g.CPLSetErrorHandler) &&
               take(handle, "CPLQuietErrorHandler", g.CPLQuietErrorHandler) &&
               take(handle, "GDALSetCacheMax64", g.GDALSetCacheMax64) && take(handle, "GDALOpenEx", g.GDALOpenEx) &&
               take(handle, "GDALClose", g.GDALClose) && take(handle, "GDALGetRasterCount", g.GDALGetRasterCount) &&
               take(handle, "GDALGetGeoTransform", g.GDALGetGeoTransform) &&
               take(handle, "GDALGetSpatialRef", g.GDALGetSpatialRef) &&
               take(handle, "OSRIsGeographic", g.OSRIsGeographic) && take(handle, "OSRGetName", g.OSRGetName) &&
               take(handle, "GDALGetRasterXSize", g.GDALGetRasterXSize) &&
               take(handle, "GDALGetRasterYSize", g.GDALGetRasterYSize) &&
               take(handle, "GDALGetRasterBand", g.GDALGetRasterBand) &&
               take(handle, "GDALGetRasterNoDataValue", g.GDALGetRasterNoDataValue) &&
               take(handle, "GDALGetRasterScale", g.GDALGetRasterScale) &&
               take(handle, "GDALGetRasterOffset", g.GDALGetRasterOffset) &&
               take(handle, "GDALGetRasterUnitType", g.GDALGetRasterUnitType) &&
               take(handle, "GDALGetRasterDataType", g.GDALGetRasterDataType) &&
               take(handle, "GDALGetDataTypeSizeBytes", g.GDALGetDataTypeSizeBytes) &&
               take(handle, "GDALGetBlockSize", g.GDALGetBlockSize) &&
               take(handle, "VSIReadDirRecursive", g.VSIReadDirRecursive) &&
               take(handle, "CSLDestroy", g.CSLDestroy) && take(handle, "GDALRasterIO", g.GDALRasterIO) &&
               take(handle, "GDALGetDriverByName", g.GDALGetDriverByName) && take(handle, "GDALCreate", g.GDALCreate) &&
               take(handle, "GDALSetGeoTransform", g.GDALSetGeoTransform) &&
               take(handle, "GDALSetProjection", g.GDALSetProjection) &&
               take(handle, "GDALSetMetadataItem", g.GDALSetMetadataItem) &&
               take(handle, "GDALSetRasterNoDataValue", g.GDALSetRasterNoDataValue) &&
               take(handle, "GDALSetDescription", g.GDALSetDescription) &&
               take(handle, "OSRNewSpatialReference", g.OSRNewSpatialReference) &&
               take(handle, "OSRImportFromEPSG", g.OSRImportFromEPSG) &&
               take(handle, "OSRExportToWkt", g.OSRExportToWkt) &&
               take(handle, "OSRDestroySpatialReference", g.OSRDestroySpatialReference) &&
               take(handle, "VSIGetMemFileBuffer", g.VSIGetMemFileBuffer) && take(handle, "VSIFree", g.VSIFree) &&
               take(handle, "CPLGetLastErrorMsg", g.CPLGetLastErrorMsg) &&
               take(handle, "GDALDEMProcessingOptionsNew", g.GDALDEMProcessingOptionsNew) &&
               take(handle, "GDALDEMProcessingOptionsFree", g.GDALDEMProcessingOptionsFree) &&
               take(handle, "GDALDEMProcessing", g.GDALDEMProcessing) &&
               take(handle, "GDALWarpAppOptionsNew", g.GDALWarpAppOptionsNew) &&
               take(handle, "GDALWarpAppOptionsFree", g.GDALWarpAppOptionsFree) &&
               take(handle, "GDALWarp", g.GDALWarp) && take(handle, "VSIUnlink", g.VSIUnlink) &&
               take(handle, "GDALGetMetadataItem", g.GDALGetMetadataItem) &&
               take(handle, "GDALGetDescription", g.GDALGetDescription);
    if (!all) return;
    g.GDALAllRegister();
    g.CPLSetErrorHandler(g.CPLQuietErrorHandler);
    g.GDALSetCacheMax64(gdal_cache_bytes);
    loaded = &library;
}

}  // namespace

const gdal_library* load_gdal(std::string& error) {
    static std::once_flag once;
    std::call_once(once, load);
    if (!loaded) error = failure;
    return loaded;
}
