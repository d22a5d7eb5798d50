// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>

#include "radio/itm_approximations.h"
#include "radio/itm_reference.h"

namespace {

// C of (4.9): the heights' product is softened in the point-to-point mode.
double height_softening(const itm_path& path) { return path.point_to_point ? 10 : 0; }

// The rounded Earth's attenuation Ar (4.15)-(4.20), at the angular distance theta.
double rounded_earth_db(const itm_path& path, double s, double theta) {
    const double a = 151.03;
    const std::complex<double> i(0, 1);
    double k = path.wave_number;
    // Index 0 is the stretch between the horizons, 1 and 2 the terminals' foregrounds. A
    // foreground's curvature is that of the parabola which puts the horizon at its distance: 10 m
    // effective height and a 10 km horizon give 2 * 10 / 1e8 = 2e-7 per metre.
    double gamma[3] = {theta / (s - path.horizons_m), 0, 0};
    for (int j = 0; j < 2; ++j) gamma[j + 1] = 2 * path.effective_m[j] / (path.horizon_m[j] * path.horizon_m[j]);
    std::complex<double> ratio[3];
    double alpha[3];
    for (int j = 0; j < 3; ++j) {
        alpha[j] = std::cbrt(k / gamma[j]);
        ratio[j] = 1.0 / (i * alpha[j] * path.impedance);
    }
    double x1 = a * vogler_b(ratio[1]) * alpha[1] * gamma[1] * path.horizon_m[0];
    double x2 = a * vogler_b(ratio[2]) * alpha[2] * gamma[2] * path.horizon_m[1];
    double x0 = a * vogler_b(ratio[0]) * alpha[0] * theta + x1 + x2;
    return vogler_g(x0) - vogler_f(x1, ratio[1]) - vogler_f(x2, ratio[2]) - vogler_c1(ratio[0]);
}

}  // namespace

// Blends two estimates, knife edges at the horizons and a rounded Earth, by a weight that falls as
// the terrain gets rougher. The distance s must exceed horizons_m: at equality gamma[0] divides by
// zero, and below it the square root can turn NaN.
double diffraction_attenuation(const itm_path& path, double s, double clutter_db) {
    double k = path.wave_number, c = height_softening(path);
    // With effective heights 20 and 10 m over antennas of 10 m each, the softened ratio is
    // sqrt(210 / 110) = 1.38 instead of 1.41.
    double heights =
        std::sqrt((path.effective_m[0] * path.effective_m[1] + c) / (path.antenna_m[0] * path.antenna_m[1] + c));
    double q = std::min(k / (2 * M_PI) * delta_h_at(path.delta_h_m, s), 1000.0) * heights +
               (path.horizons_m + path.angle_rad / path.curvature) / s;
    // q = 0 gives weight 1, the rounded Earth alone; q = 100 gives 1 / (1 + 1) = 0.5, an even mix;
    // larger q leans to the knife edges.
    double weight = 1 / (1 + 0.1 * std::sqrt(q));
    double theta = path.angle_rad + s * path.curvature;
    double beyond = s - path.horizons_m;
    double edges = 0;
    for (int j = 0; j < 2; ++j) {
        double dl = path.horizon_m[j];
        double v = theta / 2 * std::sqrt(k / M_PI * dl * beyond / (beyond + dl));
        edges += knife_edge_db(v);
    }
    return (1 - weight) * edges + weight * rounded_earth_db(path, s, theta) + clutter_db;
}

diffraction_line diffraction_line_of(const itm_path& path) {
    diffraction_line line;
    double k = path.wave_number;
    double scale = std::cbrt(1 / (k * path.curvature * path.curvature));  // Xae
    // Both sample distances lie past horizons_m by a positive multiple of the scale, as
    // diffraction_attenuation needs, and d4 > d3 keeps the slope's divisor positive.
    double d3 = std::max(path.smooth_horizons_m, path.horizons_m + 1.3787 * scale);
    double d4 = d3 + 2.7574 * scale;
    double sigma = height_deviation_at(path.delta_h_m, path.smooth_horizons_m);
    // A product term of 99 gives 5 log10(100) = 10 dB; from 999 upward the cap of 15 dB holds.
    line.clutter_db = std::min(15.0, 5 * std::log10(1 + 4.77e-4 * k * path.antenna_m[0] * path.antenna_m[1] * sigma));
    double a3 = diffraction_attenuation(path, d3, line.clutter_db);
    double a4 = diffraction_attenuation(path, d4, line.clutter_db);
    line.slope_db_per_m = (a4 - a3) / (d4 - d3);
    // The line carried back to distance 0, so that intercept plus slope times s gives back a3 at
    // d3 and a4 at d4.
    line.intercept_db = a3 - line.slope_db_per_m * d3;
    return line;
}
