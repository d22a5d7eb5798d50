// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/gdal_library.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// Opens the GDAL shared library at run time and fills one process-wide table with the addresses of
// its functions. load_gdal runs load once; load looks up each function through take and sets GDAL
// up. The outcome stays in loaded and failure, which are written only during that one run, so
// later callers read them without a lock.
gdal_library library;
const gdal_library* loaded = nullptr;
std::string failure;

// F is deduced from the field, so the address takes the exact type of GDAL's own declaration.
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
    // Each function is looked up under its own name, so the two cannot differ.
#define TAKE(symbol) take(handle, #symbol, g.symbol)
    // The chain stops at the first name not found, so failure names that one. A library lacking a
    // single function is refused whole, and callers need not test the pointers one by one.
    bool all = TAKE(GDALAllRegister) && TAKE(CPLSetErrorHandler) && TAKE(CPLQuietErrorHandler) &&
               TAKE(GDALSetCacheMax64) && TAKE(GDALOpenEx) && TAKE(GDALClose) && TAKE(GDALGetRasterCount) &&
               TAKE(GDALGetGeoTransform) && TAKE(GDALGetSpatialRef) && TAKE(OSRIsGeographic) && TAKE(OSRGetName) &&
               TAKE(GDALGetRasterXSize) && TAKE(GDALGetRasterYSize) && TAKE(GDALGetRasterBand) &&
               TAKE(GDALGetRasterNoDataValue) && TAKE(GDALGetRasterScale) && TAKE(GDALGetRasterOffset) &&
               TAKE(GDALGetRasterUnitType) && TAKE(GDALGetRasterDataType) && TAKE(GDALGetDataTypeSizeBytes) &&
               TAKE(GDALGetBlockSize) && TAKE(VSIReadDirRecursive) && TAKE(CSLDestroy) && TAKE(GDALRasterIO) &&
               TAKE(GDALGetDriverByName) && TAKE(GDALCreate) && TAKE(GDALSetGeoTransform) && TAKE(GDALSetProjection) &&
               TAKE(GDALSetMetadataItem) && TAKE(GDALSetRasterNoDataValue) && TAKE(GDALSetDescription) &&
               TAKE(OSRNewSpatialReference) && TAKE(OSRImportFromEPSG) && TAKE(OSRExportToWkt) &&
               TAKE(OSRDestroySpatialReference) && TAKE(VSIGetMemFileBuffer) && TAKE(VSIFree) &&
               TAKE(CPLGetLastErrorMsg) && TAKE(GDALDEMProcessingOptionsNew) && TAKE(GDALDEMProcessingOptionsFree) &&
               TAKE(GDALDEMProcessing) && TAKE(GDALWarpAppOptionsNew) && TAKE(GDALWarpAppOptionsFree) &&
               TAKE(GDALWarp) && TAKE(VSIUnlink) && TAKE(GDALGetMetadataItem) && TAKE(GDALGetDescription);
#undef TAKE
    if (!all) return;
    g.GDALAllRegister();
    g.CPLSetErrorHandler(g.CPLQuietErrorHandler);
    g.GDALSetCacheMax64(gdal_cache_bytes);
    // Set last, so a pointer that is not null means every function is found and GDAL is set up.
    loaded = &library;
}

}  // namespace

// A failed load is not tried again: later calls get null and the same message. Threads arriving
// during the first call wait for it to end. On success error is left as it was.
const gdal_library* load_gdal(std::string& error) {
    static std::once_flag once;
    std::call_once(once, load);
    if (!loaded) error = failure;
    return loaded;
}
