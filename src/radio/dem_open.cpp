// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a DEM set: each raster indexed by its extent, the directories' in threads,
// and the index of square degrees. A raster is taken only when its geotransform is an
// extent on the Earth in degrees and its blocks can be read within GDAL's cache, so
// that every later step works on sound figures.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>

#include "radio/dem_shared.h"
#include "radio/in_threads.h"

const gdal_library* dem_gdal = nullptr;

namespace {

// Set when the first DEM is opened.
const gdal_library*& gdal = dem_gdal;

// GDAL reads a raster a block of its own at a time, whatever part of it is asked
// for; a block larger than this would take GDAL's cache several times over.
const double most_block_bytes = 32 << 20;

bool is_feet(const char* unit) {
    std::string u = unit ? unit : "";
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return u == "ft" || u == "foot" || u == "feet" || u == "us survey foot" || u == "ft-us";
}

std::string number_text(const char* format, double value) {
    char text[64];
    snprintf(text, sizeof text, format, value);
    return text;
}

// What keeps a geotransform from being an extent on the Earth in degrees, as the end
// of a sentence about the raster; empty when nothing does. A raster may reach half a
// cell (at most a degree) past a pole or round the Earth, as rasters whose cells are
// centred on the edges of the world do.
std::string transform_fault(const double* t, int width, int height, bool has_srs) {
    if (!std::all_of(t, t + 6, [](double v) { return std::isfinite(v); })) {
        std::string list;
        for (int i = 0; i < 6; ++i) list += (i ? ", " : "") + number_text("%g", t[i]);
        return "has a geotransform that is not all numbers (" + list + ")";
    }
    if (t[2] != 0 || t[4] != 0) return "is rotated or sheared; warp it north up first (gdalwarp -t_srs EPSG:4326)";
    if (t[1] == 0 || t[5] == 0)
        return "has cells of no size: its geotransform gives them " + number_text("%g", t[1]) + " by " +
               number_text("%g", t[5]) + " degrees";
    if (width < 1 || height < 1) return "has no cells";
    double x_a = t[0], x_b = t[0] + width * t[1], y_a = t[3], y_b = t[3] + height * t[5];
    double west = std::min(x_a, x_b), east = std::max(x_a, x_b), south = std::min(y_a, y_b), north = std::max(y_a, y_b);
    double slack_lat = std::min(std::fabs(t[5]) / 2, 1.0) + 1e-6, slack_lon = std::min(std::fabs(t[1]) / 2, 1.0) + 1e-6;
    bool on_earth = std::isfinite(east - west) && std::isfinite(north - south) && south >= -90 - slack_lat &&
                    north <= 90 + slack_lat && west >= -360 - slack_lon && east <= 360 + slack_lon &&
                    east - west <= 360 + 2 * slack_lon;
    if (on_earth) return "";
    std::string extent = number_text("%g", west) + " to " + number_text("%g", east) + " E, " + number_text("%g", south) +
                         " to " + number_text("%g", north) + " N";
    return has_srs ? "reaches beyond the Earth: its geotransform gives it " + extent
                   : "has no coordinate system and its extent, " + extent + ", is not in degrees";
}

// The raster north up, from its geotransform.
void set_lattice(dem_raster& r) {
    const double* t = r.transform;
    double x_b = t[0] + r.width * t[1], y_b = t[3] + r.height * t[5];
    r.west = std::min(t[0], x_b);
    r.east = std::max(t[0], x_b);
    r.south = std::min(t[3], y_b);
    r.north = std::max(t[3], y_b);
    r.cell_lon = std::fabs(t[1]);
    r.cell_lat = std::fabs(t[5]);
    r.columns_west = t[1] < 0;
    r.rows_north = t[5] > 0;
}

// Why a file of the system that GDAL could not open cannot be read, when it cannot
// (no permission, say), so that such a raster is not called something else; empty
// when it can, and for GDAL's own paths (/vsizip/ and the like).
std::string unreadable_file(const std::string& path) {
    if (path.rfind("/vsi", 0) == 0 || faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0) return "";
    return strerror(errno);
}

// Reads the index entry of a raster: false (error set) when it is not one or cannot
// serve. The dataset stays open in dataset when keep is set.
bool index_raster(const std::string& path, dem_raster& r, GDALDatasetH* keep, std::string& error) {
    GDALDatasetH d = gdal->GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!d) {
        std::string why = unreadable_file(path);
        error = why.empty() ? "the DEM " + path + " is not a raster GDAL can read" : "cannot read the DEM " + path + ": " + why;
        return false;
    }
    auto fail = [&](const std::string& message) {
        gdal->GDALClose(d);
        error = "the DEM " + path + " " + message;
        return false;
    };
    if (gdal->GDALGetRasterCount(d) < 1) return fail("has no band");
    if (gdal->GDALGetGeoTransform(d, r.transform) != CE_None) return fail("has no georeference");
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
    std::string fault = transform_fault(r.transform, r.width, r.height, srs != nullptr);
    if (!fault.empty()) return fail(fault);
    set_lattice(r);
    GDALRasterBandH band = gdal->GDALGetRasterBand(d, 1);
    int block_x = 0, block_y = 0;
    gdal->GDALGetBlockSize(band, &block_x, &block_y);
    double block_bytes = static_cast<double>(block_x) * block_y *
                         std::max(1, gdal->GDALGetDataTypeSizeBytes(gdal->GDALGetRasterDataType(band)));
    if (block_x < 1 || block_y < 1 || block_bytes > most_block_bytes) {
        char text[300];
        snprintf(text, sizeof text,
                 "is stored in blocks of %d x %d cells (%.0f MB each), more than the %.0f MB GDAL may take to read "
                 "one; rewrite it in tiles: gdal_translate -co TILED=YES",
                 block_x, block_y, block_bytes / (1 << 20), most_block_bytes / (1 << 20));
        return fail(text);
    }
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
    // raster it reads that cannot serve (in metres, rotated), or a file that cannot
    // be read at all, is refused, as it would leave a hole.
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
    // A thread for every 16 files: a few tiles are quicker opened than the threads started.
    size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), (files.size() + 15) / 16);
    in_threads(threads, [&] {
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            if (!take(files[i], found[i]) && found[i].refusal.empty() && ends_with(files[i], ".zip"))
                for (const std::string& member : zip_members(files[i])) take(member, found[i]);
        }
    });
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

// The square degrees a raster reaches into, for the index of dem_set. Its extent is
// on the Earth (transform_fault), so every degree below is a small whole number.
void index_squares(dem_set& dem, int raster) {
    const dem_raster& r = dem.rasters[raster];
    int lat_low = static_cast<int>(std::clamp(std::floor(r.south), -90.0, 89.0));
    int lat_high = static_cast<int>(std::clamp(std::floor(r.north), -90.0, 89.0));
    int lon_low = static_cast<int>(std::floor(r.west)), lon_high = static_cast<int>(std::floor(r.east));
    if (lon_high - lon_low >= 360) lon_high = lon_low + 359;
    for (int lat = lat_low; lat <= lat_high; ++lat)
        for (int lon = lon_low; lon <= lon_high; ++lon) {
            int east = ((lon + 180) % 360 + 360) % 360 - 180;
            std::vector<int>& list = dem.squares[square_key(lat, east)];
            if (list.empty() || list.back() != raster) list.push_back(raster);
        }
}

}  // namespace

bool open_dem(const std::vector<std::string>& paths, dem_set& dem, std::string& error, size_t cache_cells) {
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
        if (error.find("is not a raster GDAL can read") == std::string::npos) return give_up();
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
    if (dem.rasters.size() > most_rasters) {
        error = "the DEMs given hold " + std::to_string(dem.rasters.size()) + " rasters, more than the " +
                std::to_string(most_rasters) + " a set may hold; join tiles with gdalbuildvrt first";
        return give_up();
    }
    for (size_t i = 0; i < dem.rasters.size(); ++i) index_squares(dem, static_cast<int>(i));
    auto shared = std::make_shared<dem_shared>();
    shared->datasets = kept;
    shared->cells_kept = cache_cells;
    shared->failures.resize(dem.rasters.size());
    for (size_t i = 0; i < dem.rasters.size(); ++i) shared->raster_locks.push_back(std::make_unique<std::mutex>());
    dem.shared = shared;
    return true;
}
