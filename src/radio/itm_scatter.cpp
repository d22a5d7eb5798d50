// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <limits>

#include "radio/itm_approximations.h"
#include "radio/itm_reference.h"

// Samples the scatter attenuation at two distances 200 km apart beyond the horizons and draws the
// scatter region's line from them. The line's slope comes from the samples, its place from the
// diffraction line it must meet. If either sample is undefined, the start stays infinite and the
// other fields keep their zeros.
scatter_terms scatter_terms_at(const itm_path& path, double s) {
    scatter_terms terms;
    double k = path.wave_number;
    double theta = path.angle_rad + path.curvature * s;
    double theta_prime = path.horizon_angle_rad[0] + path.horizon_angle_rad[1] + path.curvature * s;
    double r1 = 2 * k * theta_prime * path.effective_m[0], r2 = 2 * k * theta_prime * path.effective_m[1];
    if (r1 < 0.2 && r2 < 0.2) return terms;
    terms.defined = true;
    // The crossover of the horizon rays is taken midway between the horizons.
    double between = s - path.horizon_m[0] - path.horizon_m[1];
    // Horizons of 10 and 20 km at s = 230 km leave 200 km between, so the ratio is 120 / 110,
    // about 1.09.
    double asymmetry = (path.horizon_m[1] + between / 2) / (path.horizon_m[0] + between / 2);
    double height = asymmetry * s * theta_prime / ((1 + asymmetry) * (1 + asymmetry));
    double ns = path.refractivity, scaled = height / 8.0e3;
    double efficiency = height / 1.756e3 *
                        (1 + (0.031 - ns * 2.32e-3 + ns * ns * 5.67e-6) * std::exp(-std::pow(scaled, 6)));
    terms.angle_db = 10 * std::log10(k * 47.7 * std::pow(theta, 4)) + scatter_attenuation_function(theta * s, ns);
    terms.gain_db = frequency_gain(r1, r2, efficiency, asymmetry);
    return terms;
}

scatter_line scatter_line_of(const itm_path& path, const diffraction_line& diffraction) {
    scatter_line line;
    line.start_m = std::numeric_limits<double>::infinity();
    const double ds = 200e3;
    double d5 = path.horizons_m + ds, d6 = d5 + ds;
    scatter_terms t5 = scatter_terms_at(path, d5), t6 = scatter_terms_at(path, d6);
    if (!t5.defined || !t6.defined) return line;
    // A gain above 15 dB at d5 is that of d6, which keeps the slope within bounds.
    double a5 = t5.angle_db + (t5.gain_db > 15 ? t6.gain_db : t5.gain_db);
    double a6 = t6.angle_db + t6.gain_db;
    double md = diffraction.slope_db_per_m, aed = diffraction.intercept_db;
    line.slope_db_per_m = (a6 - a5) / ds;
    double scale = std::cbrt(1 / (path.wave_number * path.curvature * path.curvature));  // Xae
    // The last term is where the scatter line through a5 crosses the diffraction line; the others
    // can only push the start farther out.
    line.start_m = std::max({path.smooth_horizons_m, path.horizons_m + scale * std::log10(path.wave_number * 47.7),
                             (a5 - aed - line.slope_db_per_m * d5) / (md - line.slope_db_per_m)});
    // Makes both lines equal at start_m, so the attenuation does not jump there. If the start was
    // pushed beyond the crossing, the line no longer passes through a5.
    line.intercept_db = aed + (md - line.slope_db_per_m) * line.start_m;
    return line;
}
