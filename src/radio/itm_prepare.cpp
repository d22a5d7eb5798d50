// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>

#include "radio/itm_path.h"

// Turns frequency, atmosphere, ground and antenna heights into the values the loss formulas work
// on. For a path, the curvature and delta_h come first, then the effective heights, then the
// horizons estimated from them, and finish_path last.
double wave_number_of(double frequency_mhz) { return frequency_mhz / 47.70; }

double itm_surface_refractivity(double n0, double elevation_m) { return n0 * std::exp(-elevation_m / 9460); }

// Ns = 301 gives about 117.8e-9 per metre, three quarters of 157e-9, the familiar 4/3 Earth
// radius.
double effective_curvature(double ns) { return 157e-9 * (1 - 0.04665 * std::exp(ns / 179.3)); }

std::complex<double> ground_impedance(double wave_number, double permittivity, double conductivity,
                                      itm_polarisation polarisation) {
    std::complex<double> relative(permittivity, 376.62 * conductivity / wave_number);
    std::complex<double> root = std::sqrt(relative - 1.0);
    return polarisation == itm_vertical ? root / relative : root;
}

double smooth_horizon_of(double effective_m, double curvature) { return std::sqrt(2 * effective_m / curvature); }

void estimate_horizon_of_height(itm_path& path, int j) {
    double he = path.effective_m[j], dh = path.delta_h_m;
    double smooth = smooth_horizon_of(he, path.curvature);
    // Level ground leaves the smooth horizon; he = 10 m with dh = 90 m shortens it by exp(-0.21),
    // to 81 %.
    double horizon = smooth * std::exp(-0.07 * std::sqrt(dh / std::max(he, 5.0)));
    path.horizon_m[j] = horizon;
    path.horizon_angle_rad[j] = (0.65 * dh * (smooth / horizon - 1) - 2 * he) / smooth;
}

void estimate_horizon(itm_path& path, int j, itm_siting siting) {
    double hg = path.antenna_m[j], he = hg;
    if (siting != itm_random && path.delta_h_m > 0) {
        double b = siting == itm_careful ? 5 : 10;
        // Rises from 1 at the ground to b at 5 m; the min keeps the sine from falling again above
        // that.
        double b_prime = (b - 1) * std::sin(M_PI / 2 * std::min(hg / 5, 1.0)) + 1;
        he = hg + b_prime * std::exp(-2 * hg / path.delta_h_m);
    }
    path.effective_m[j] = he;
    estimate_horizon_of_height(path, j);
}

void finish_path(itm_path& path) {
    for (int j = 0; j < 2; ++j) path.smooth_horizon_m[j] = smooth_horizon_of(path.effective_m[j], path.curvature);
    path.smooth_horizons_m = path.smooth_horizon_m[0] + path.smooth_horizon_m[1];
    path.horizons_m = path.horizon_m[0] + path.horizon_m[1];
    // The bound is the smooth Earth's own angle, since 2 he / dLs equals dLs times the curvature.
    path.angle_rad = std::max(path.horizon_angle_rad[0] + path.horizon_angle_rad[1], -path.horizons_m * path.curvature);
}

// Grows from 0.2 of delta_h at s = 0 to 0.71 at 50 km; geometry_of_profile divides by this same
// factor to go the other way.
double delta_h_at(double delta_h_m, double s) { return (1 - 0.8 * std::exp(-s / 50e3)) * delta_h_m; }

double height_deviation_at(double delta_h_m, double s) {
    double dh = delta_h_at(delta_h_m, s);
    return 0.78 * dh * std::exp(-std::pow(dh / 16, 0.25));
}
