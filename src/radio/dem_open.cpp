// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a DEM set: each raster indexed by its extent, the directories' in threads,
// and the index of square degrees.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "radio/dem_shared.h"

const gdal_library* dem_gdal = nullptr;

namespace {

// Set when the first DEM is opened.
const gdal_library*& gdal = dem_gdal;

bool is_feet(const char* unit) {
    std::string u = unit ? unit : "";
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return u == "ft" || u == "foot" || u == "feet" || u == "us survey foot" || u == "ft-us";
}

// Reads the index entry of a raster: false (error set) when it is not one, or not in
// degrees. The dataset stays open in dataset when keep is set.
bool index_raster(const std::string& path, dem_raster& r, GDALDatasetH* keep, std::string& error) {
    GDALDatasetH d = gdal->GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!d) {
        error = "the DEM " + path + " is not a raster GDAL can read";
        return false;
    }
    auto fail = [&](const std::string& message) {
        gdal->GDALClose(d);
        error = "the DEM " + path + " " + message;
        return false;
    };
    if (gdal->GDALGetRasterCount(d) < 1) return fail("has no band");
    if (gdal->GDALGetGeoTransform(d, r.transform) != CE_None) return fail("has no georeference");
    if (r.transform[2] != 0 || r.transform[4] != 0 || !(r.transform[1] > 0) || r.transform[5] == 0)
        return fail("is rotated or sheared; warp it north up first (gdalwarp -t_srs EPSG:4326)");
    OGRSpatialReferenceH srs = gdal->GDALGetSpatialRef(d);
    if (srs && !gdal->OSRIsGeographic(srs)) {
        const char* name = gdal->OSRGetName(srs);
        return fail(std::string("is in a projected coordinate system (") + (name ? name : "unnamed") +
                    "); the planner reads DEMs in degrees: reproject it first, for example with "
                    "gdalwarp -t_srs EPSG:4326");
    }
    r.path = path;
    r.width = gdal->GDALGetRasterXSize(d);
    r.height = gdal->GDALGetRasterYSize(d);
    double west = r.transform[0], east = west + r.width * r.transform[1];
    double top = r.transform[3], bottom = top + r.height * r.transform[5];
    if (!srs && (west < -360 || east > 360 || std::min(top, bottom) < -90.001 || std::max(top, bottom) > 90.001))
        return fail("has no coordinate system and its extent is not in degrees");
    GDALRasterBandH band = gdal->GDALGetRasterBand(d, 1);
    int has = 0;
    r.nodata = gdal->GDALGetRasterNoDataValue(band, &has);
    r.has_nodata = has != 0;
    r.scale = gdal->GDALGetRasterScale(band, nullptr);
    r.offset = gdal->GDALGetRasterOffset(band, nullptr);
    if (is_feet(gdal->GDALGetRasterUnitType(band))) {
        r.scale *= 0.3048;
        r.offset *= 0.3048;
    }
    if (keep)
        *keep = d;
    else
        gdal->GDALClose(d);
    return true;
}

// The rasters of a zip file, when GDAL does not open the file itself.
std::vector<std::string> zip_members(const std::string& path) {
    std::vector<std::string> members;
    std::string root = "/vsizip/" + path;
    char** names = gdal->VSIReadDirRecursive(root.c_str());
    for (char** n = names; n && *n; ++n) members.push_back(root + "/" + *n);
    gdal->CSLDestroy(names);
    std::sort(members.begin(), members.end());
    return members;
}

bool ends_with(const std::string& text, const char* end) {
    size_t n = strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool index_directory(const std::string& path, dem_set& dem, std::string& error) {
    error.clear();
    std::vector<std::string> files;
    std::error_code failed;
    for (auto it = std::filesystem::recursive_directory_iterator(path, failed);
         !failed && it != std::filesystem::recursive_directory_iterator(); it.increment(failed))
        if (it->is_regular_file(failed)) files.push_back(it->path().string());
    if (failed) {
        error = "cannot read the DEM directory " + path + ": " + failed.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    // Side files of rasters are never rasters of their own.
    std::erase_if(files, [](const std::string& file) {
        return ends_with(file, ".aux.xml") || ends_with(file, ".ovr") || ends_with(file, ".tfw") ||
               ends_with(file, ".prj") || ends_with(file, ".md5");
    });
    // Each file indexed apart, in threads (opening a thousand tiles takes a quarter of
    // a second on one core). Files GDAL does not read as rasters are passed over; a
    // raster it reads that cannot serve (in metres, rotated) is refused, as it would
    // leave a hole.
    struct indexed {
        std::vector<dem_raster> rasters;
        std::string refusal;
    };
    std::vector<indexed> found(files.size());
    auto take = [](const std::string& file, indexed& into) {
        dem_raster r;
        std::string refusal;
        if (index_raster(file, r, nullptr, refusal)) {
            into.rasters.push_back(r);
            return true;
        }
        if (refusal.find("is not a raster GDAL can read") == std::string::npos && into.refusal.empty())
            into.refusal = refusal;
        return false;
    };
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            if (!take(files[i], found[i]) && found[i].refusal.empty() && ends_with(files[i], ".zip"))
                for (const std::string& member : zip_members(files[i])) take(member, found[i]);
        }
    };
    std::vector<std::thread> pool;
    // A thread for every 16 files: a few tiles are quicker opened than the threads started.
    size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), (files.size() + 15) / 16);
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    size_t before = dem.rasters.size();
    for (const indexed& f : found) {
        if (!f.refusal.empty()) {
            error = f.refusal;
            return false;
        }
        dem.rasters.insert(dem.rasters.end(), f.rasters.begin(), f.rasters.end());
    }
    if (dem.rasters.size() == before) {
        error = "the DEM directory " + path + " holds no raster GDAL can read";
        return false;
    }
    return true;
}

// The square degrees a raster reaches into, for the index of dem_set.
void index_squares(dem_set& dem, int raster) {
    const dem_raster& r = dem.rasters[raster];
    double x_low = r.transform[0], x_high = x_low + r.width * r.transform[1];
    double y_a = r.transform[3], y_b = y_a + r.height * r.transform[5];
    int lat_low = std::max(-90, static_cast<int>(std::floor(std::min(y_a, y_b))));
    int lat_high = std::min(89, static_cast<int>(std::floor(std::max(y_a, y_b))));
    int lon_low = static_cast<int>(std::floor(x_low)), lon_high = static_cast<int>(std::floor(x_high));
    if (lon_high - lon_low >= 360) lon_high = lon_low + 359;
    for (int lat = lat_low; lat <= lat_high; ++lat)
        for (int lon = lon_low; lon <= lon_high; ++lon) {
            int east = ((lon + 180) % 360 + 360) % 360 - 180;
            std::vector<int>& list = dem.squares[square_key(lat, east)];
            if (list.empty() || list.back() != raster) list.push_back(raster);
        }
}

}  // namespace

bool open_dem(const std::vector<std::string>& paths, dem_set& dem, std::string& error) {
    dem = dem_set{};
    if (!(gdal = load_gdal(error))) return false;
    std::vector<GDALDatasetH> kept;
    auto give_up = [&] {
        for (GDALDatasetH d : kept)
            if (d) gdal->GDALClose(d);
        return false;
    };
    for (const std::string& path : paths) {
        std::error_code failed;
        if (std::filesystem::is_directory(path, failed)) {
            if (!index_directory(path, dem, error)) return give_up();
            kept.resize(dem.rasters.size(), nullptr);
            continue;
        }
        if (!std::filesystem::exists(path, failed) && path.rfind("/vsi", 0) != 0) {
            error = "cannot read the DEM " + path + ": no such file or directory";
            return give_up();
        }
        dem_raster r;
        GDALDatasetH d = nullptr;
        if (index_raster(path, r, &d, error)) {
            dem.rasters.push_back(r);
            kept.push_back(d);
            continue;
        }
        std::vector<std::string> members = ends_with(path, ".zip") ? zip_members(path) : std::vector<std::string>{};
        size_t before = dem.rasters.size();
        std::string ignored;
        for (const std::string& member : members)
            if (index_raster(member, r, nullptr, ignored)) dem.rasters.push_back(r);
        if (dem.rasters.size() == before) return give_up();
        kept.resize(dem.rasters.size(), nullptr);
    }
    if (dem.rasters.empty()) {
        error = "no DEM given";
        return false;
    }
    for (size_t i = 0; i < dem.rasters.size(); ++i) index_squares(dem, static_cast<int>(i));
    auto shared = std::make_shared<dem_shared>();
    shared->datasets = kept;
    for (size_t i = 0; i < dem.rasters.size(); ++i) shared->raster_locks.push_back(std::make_unique<std::mutex>());
    dem.shared = shared;
    return true;
}

