// SPDX-License-Identifier: GPL-3.0-or-later
// The command coverage: SITE or --channel MHZ over the DEM, as text, CSV or JSON and as
// the files asked for: a picture, a KML or KMZ overlay of its cells and a GeoTIFF.
#include <cmath>

#include "answers/coverage.h"
#include "commands/commands.h"
#include "commands/exit_status.h"
#include "forms/coverage_form.h"
#include "forms/coverage_geotiff.h"
#include "forms/coverage_kml.h"
#include "forms/coverage_overlay.h"
#include "forms/coverage_picture.h"

namespace {

// "nd" of 2nd, "rd" of 3rd, "th" of 4th ... 11th, 12th, 13th, "st" of 21st.
const char* ordinal_suffix(double n) {
    double tens = std::fmod(n, 100), units = std::fmod(n, 10);
    if (tens >= 11 && tens <= 13) return "th";
    return units == 1 ? "st" : units == 2 ? "nd" : units == 3 ? "rd" : "th";
}

// What the coverage's grid cost, on the standard error stream.
void tell_grid(const check_run& run, const coverage_area& area) {
    if (area.refined > 1)
        fprintf(run.err, "packetplan-check: the DEM's cells are coarser than 3\": each is judged in %d by %d parts\n",
                area.refined, area.refined);
    if (area.merged > 1)
        fprintf(run.err, "packetplan-check: the DEM's cells are finer than 1\": every %.0f%s cell each way is judged\n",
                area.merged, ordinal_suffix(area.merged));
    int f = area.coarser;
    if (f > 1)
        fprintf(run.err,
                "packetplan-check: the area would hold %.1f million cells: every %d%s cell each way is judged, %.1f\" apart\n",
                area.area_cells / 1e6, f, ordinal_suffix(f), area.grid.step_lat * 3600);
}

// The picture, the KML or KMZ and the GeoTIFF asked for; the KML's and the KMZ's
// overlay is made once, of the cells alone. False with a message.
bool write_files(const check_run& run, const coverage_area& area, std::string& error) {
    const check_options& o = run.options;
    const check_inputs& in = run.inputs;
    if (!o.png.empty()) {
        coverage_picture picture{&area, &in.set, in.have_config, &in.maps, &o.settings.budget, &in.dem};
        picture_box box{};
        if (!draw_coverage(picture, o.png, box, error)) return false;
    }
    if (!o.kml.empty() || !o.kmz.empty()) {
        coverage_overlay overlay;
        if (!coverage_overlay_of(area, in.set, o.settings.budget, overlay, error) ||
            (!o.kml.empty() && !write_coverage_kml(area, in.set, overlay, o.kml, error)) ||
            (!o.kmz.empty() && !write_coverage_kmz(area, in.set, overlay, o.kmz, error)))
            return false;
    }
    return o.geotiff.empty() || write_coverage_geotiff(area, o.settings, o.geotiff_crs == "EPSG:3857" ? 3857 : 4326,
                                                       o.geotiff, error);
}

}  // namespace

int coverage_command(const check_run& run) {
    const check_options& o = run.options;
    const check_inputs& in = run.inputs;
    coverage_request request;
    request.site = o.operands.empty() ? "" : o.operands[0];
    request.channel = o.channel_given;
    request.channel_mhz = o.channel_mhz;
    request.height_ft = o.height_given ? o.height_ft : -1;
    request.rx_height_ft = o.rx_height_ft;
    request.radius_miles = o.radius_miles;
    request.settings = o.settings;
    request.progress = run.err;
    coverage_area area;
    std::string error;
    if (!answer_coverage(in.set, in.have_config, in.dem, in.maps, request, area, error)) return run_failed(run, error);
    tell_grid(run, area);
    if (!write_files(run, area, error)) return run_failed(run, error);
    write_coverage(area, in.set, run.format, run.out);
    return area.collisions.empty() ? status_clean : status_findings;
}
