// SPDX-License-Identifier: GPL-3.0-or-later
// The DEM reader with any raster: the input is a file in GDAL's memory (/vsimem/)
// under the name of an SRTM tile, so that GDAL takes it as whatever it holds (a
// GeoTIFF, a VRT, an .hgt of the right size, an ASCII grid). When the reader takes it,
// heights are read across and just past its extent and a path is judged over it.
#include <cpl_vsi.h>

#include <cmath>
#include <string>

#include "radio/dem.h"
#include "radio/terrain_path.h"

namespace {

const char* const path = "/vsimem/dem/N49E005.hgt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // GDAL keeps the buffer as it is, unowned: it must outlive the file.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    VSILFILE* file = VSIFileFromMemBuffer(path, reinterpret_cast<GByte*>(bytes.data()), bytes.size(), FALSE);
    if (!file) return 0;
    VSIFCloseL(file);
    {
        dem_set dem;
        std::string error;
        if (open_dem({path}, dem, error, size_t{1} << 20)) {
            const dem_raster& r = dem.rasters[0];
            dem_cursor cursor(dem);
            double h;
            for (int i = 0; i <= 8; ++i)
                for (int j = 0; j <= 8; ++j) {
                    // From half a cell outside the extent to half a cell beyond it.
                    double lat = r.south - r.cell_lat / 2 + (r.north - r.south + r.cell_lat) * i / 8;
                    double east = r.west - r.cell_lon / 2 + (r.east - r.west + r.cell_lon) * j / 8;
                    dem_height(cursor, {lat, -east}, h);
                    std::string why;
                    dem_ground_or_why(cursor, {lat, -east}, h, why);
                }
            // A path across the raster, when its extent is one a path can cross (not
            // round the Earth, which a path of half of it at 1" would take long to read).
            if (r.east - r.west < 1 && r.north - r.south < 1) {
                terrain_settings settings;
                judge_link(cursor, {{r.south + 1e-9, -(r.west + 1e-9)}, 30}, {{r.north - 1e-9, -(r.east - 1e-9)}, 30},
                           145.01, settings, detail_clear_heights);
            }
            dem_spacing_degrees(dem, {(r.south + r.north) / 2, -(r.west + r.east) / 2});
        }
    }
    VSIUnlink(path);
    return 0;
}
