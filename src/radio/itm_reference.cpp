// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>

#include "radio/itm_reference.h"

// Picks the region by distance, nearest first, and evaluates that region's curve. The diffraction
// line comes first because both the line-of-sight curve and the scatter line are built on it.
reference_attenuation reference_attenuation_of(const itm_path& path) {
    reference_attenuation answer;
    double d = path.distance_m;
    diffraction_line diffraction = diffraction_line_of(path);
    if (d <= path.smooth_horizons_m) {
        line_of_sight_curve curve = line_of_sight_curve_of(path, diffraction);
        answer.attenuation_db =
            std::max(0.0, curve.intercept_db + curve.k1 * d + curve.k2 * std::log(d / path.smooth_horizons_m));
        answer.mode = itm_line_of_sight;
        return answer;
    }
    scatter_line scatter = scatter_line_of(path, diffraction);
    // An undefined scatter line starts at infinity, so such a path stays in the diffraction
    // region.
    if (d <= scatter.start_m) {
        answer.attenuation_db = diffraction.intercept_db + diffraction.slope_db_per_m * d;
        answer.mode = itm_diffraction;
    } else {
        answer.attenuation_db = scatter.intercept_db + scatter.slope_db_per_m * d;
        answer.mode = itm_troposcatter;
    }
    return answer;
}
