// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>

#include "radio/itm_reference.h"

// Gives the attenuation in dB at a distance s short of the horizons, and fits a curve to it. The
// estimate mixes the diffraction line, extended inwards, with a two-ray sum over rough ground.
// line_of_sight_curve_of samples it at one or two distances and joins them to the diffraction
// line's value at the smooth-Earth horizons d2. It needs s above zero, and the path completed by
// finish_path.
double line_of_sight_attenuation(const itm_path& path, const diffraction_line& diffraction, double s) {
    double k = path.wave_number;
    // 47.7 * k is the frequency in MHz again. At 100 MHz with delta_h 90 m and smooth horizons of
    // 10 km or less, the weight is 1 / (1 + 0.9) = 0.53; flat ground gives 1, all two-ray.
    double weight = 1 / (1 + 47.7 * k * path.delta_h_m / std::max(10e3, path.smooth_horizons_m));
    double extended = diffraction.intercept_db + diffraction.slope_db_per_m * s;
    // Two rays: the direct one and one off the ground, its reflection coefficient
    // reduced by the terrain's roughness and held no smaller than sqrt(sin psi).
    double sum = path.effective_m[0] + path.effective_m[1];
    double sin_psi = sum / std::sqrt(s * s + sum * sum);
    std::complex<double> reflection = (sin_psi - path.impedance) / (sin_psi + path.impedance) *
                                      std::exp(-k * height_deviation_at(path.delta_h_m, s) * sin_psi);
    double size = std::abs(reflection), least = std::sqrt(sin_psi);
    // Only the magnitude changes, the phase stays. With sin psi = 0.01 the least is 0.1: a size of
    // 0.3 or of 0.05 becomes 0.1, and 0.6 is kept.
    if (size < std::max(0.5, least)) reflection = reflection / size * least;
    double delta = 2 * k * path.effective_m[0] * path.effective_m[1] / s;
    // The bend joins on at pi/2 and stays below pi (a delta of pi becomes 3/4 pi), so the rays do
    // not swing through repeated peaks and nulls close in.
    if (delta > M_PI / 2) delta = M_PI - (M_PI / 2) * (M_PI / 2) / delta;
    double two_rays = -20 * std::log10(std::abs(1.0 + reflection * std::polar(1.0, delta)));
    return (1 - weight) * extended + weight * two_rays;
}

namespace {

// K2' of (4.32): the curve's logarithmic coefficient through A0, A1, A2, or 0.
double log_coefficient(double d0, double d1, double d2, double a0, double a1, double a2) {
    // Eliminates the linear coefficient from the two differences to A0. Distances 1, 2, 4 with
    // losses 0, 1, 2 give 1 / ln 2 = 1.44, a purely logarithmic curve. The distances must differ,
    // or the divisor is zero.
    double k2 = ((d2 - d0) * (a1 - a0) - (d1 - d0) * (a2 - a0)) /
                ((d2 - d0) * std::log(d1 / d0) - (d1 - d0) * std::log(d2 / d0));
    return std::max(0.0, k2);
}

}  // namespace

line_of_sight_curve line_of_sight_curve_of(const itm_path& path, const diffraction_line& diffraction) {
    double k = path.wave_number, dl = path.horizons_m;
    double d2 = path.smooth_horizons_m;
    double a2 = diffraction.intercept_db + diffraction.slope_db_per_m * d2;
    double md = diffraction.slope_db_per_m;
    double k1 = md, k2 = 0;  // (4.37) unless a better fit is found
    auto through_a0 = [&](double d0, double a0, double d1, double a1) {
        double k2_prime = log_coefficient(d0, d1, d2, a0, a1, a2);
        double k1_prime = (a2 - a0 - k2_prime * std::log(d2 / d0)) / (d2 - d0);
        // Neither coefficient may be negative. If the slope is, the logarithm alone is fitted
        // through A0 and A2; if A0 also exceeds A2, the defaults stand.
        if (k1_prime >= 0) {
            k1 = k1_prime;
            k2 = k2_prime;
            return;
        }
        double k2_second = (a2 - a0) / std::log(d2 / d0);
        if (k2_second >= 0) {
            k1 = 0;
            k2 = k2_second;
        }
    };
    double near = 1.908 * k * path.effective_m[0] * path.effective_m[1];
    if (diffraction.intercept_db >= 0) {
        double d0 = std::min(dl / 2, near), d1 = 0.75 * d0 + 0.25 * dl;
        through_a0(d0, line_of_sight_attenuation(path, diffraction, d0), d1,
                   line_of_sight_attenuation(path, diffraction, d1));
    } else {
        // With a negative intercept, d1 is where the diffraction line crosses 0 dB, if that is
        // beyond dl / 4: -20 dB at 0.001 dB/m gives 20 km.
        double d0 = near, d1 = std::max(-diffraction.intercept_db / md, dl / 4);
        double a1 = line_of_sight_attenuation(path, diffraction, d1);
        bool fitted = false;
        if (d0 < d1) {
            double a0 = line_of_sight_attenuation(path, diffraction, d0);
            if (log_coefficient(d0, d1, d2, a0, a1, a2) > 0) {
                through_a0(d0, a0, d1, a1);
                fitted = true;
            }
        }
        if (!fitted) {
            double k1_second = (a2 - a1) / (d2 - d1);
            if (k1_second > 0) {
                k1 = k1_second;
                k2 = 0;
            }
        }
    }
    line_of_sight_curve curve;
    curve.k1 = k1;
    curve.k2 = k2;
    // The fit measures its logarithm from d2, where ln(s / d2) is zero, so k2 has no part in the
    // intercept.
    curve.intercept_db = a2 - k1 * d2;
    return curve;
}
