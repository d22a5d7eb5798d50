// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "radio/itm_approximations.h"
#include "radio/itm_variability.h"

double effective_distance_of(const itm_path& path) {
    const double a1 = 9000e3, d1 = 1266e3, d0 = 130e3;
    double reach = std::sqrt(2 * a1 * path.effective_m[0]) + std::sqrt(2 * a1 * path.effective_m[1]) +
                   a1 / std::cbrt(path.wave_number * d1);
    double d = path.distance_m;
    return d <= reach ? d0 * d / reach : d0 + d - reach;
}

namespace {

// Y_T (5.6) at the deviate z.
double time_deviation(double z, const time_curves& curves, const ducting_constants& ducting) {
    if (z <= 0) return curves.sigma_minus_db * z;
    if (z <= ducting.deviate) return curves.sigma_plus_db * z;
    return curves.sigma_plus_db * ducting.deviate + ducting.factor * curves.sigma_plus_db * (z - ducting.deviate);
}

// The root-sum-square of deviations taken at one fraction (NTIA Report 82-100, eq. 10),
// with the sign of their deviate.
double combined(double z, double a, double b, double c = 0) {
    double size = std::sqrt(a * a + b * b + c * c);
    return z < 0 ? -size : size;
}

}  // namespace

void apply_variability(const itm_path& path, double reference_db, itm_climate climate, const itm_fractions& fractions,
                       itm_result& result) {
    int mode = fractions.variability % 10, left_out = fractions.variability / 10;
    bool locations = !(left_out & 1), situations = !(left_out & 2);
    double de = effective_distance_of(path);
    time_curves curves = climate_time_curves(climate, de);
    if (!curves.known) result.warnings |= itm_warn_no_time_curves;
    ducting_constants ducting = climate_ducting(climate);

    double z_time = standard_deviate(fractions.time_pct / 100);
    double z_location = standard_deviate(fractions.location_pct / 100);
    double z_situation = standard_deviate(fractions.situation_pct / 100);
    double k_dh = path.wave_number * delta_h_at(path.delta_h_m, path.distance_m);
    double sigma_location = locations ? 10 * k_dh / (k_dh + 13) : 0;
    double sigma_situation = 5 + 3 * std::exp(-de / 100e3);
    // Y_S (5.11): the situations' own spread and that of the multipliers of the time's
    // and the locations' deviations.
    auto situation_deviation = [&](double z, double yt, double yl) {
        if (!situations) return 0.0;
        double z2 = z * z;
        return std::sqrt(sigma_situation * sigma_situation + yt * yt / (7.8 + z2) + yl * yl / (24 + z2)) * z;
    };

    // Deviations kept apart are quantiles taken one after the other and add; those of
    // variabilities combined into one are taken at one fraction and add as a root sum of
    // squares (NTIA Report 82-100, sections 6.2 and 6.3).
    double yt = 0, yl = 0, ys = 0, total = 0;
    switch (mode) {
        case itm_single_message:
            yt = time_deviation(z_situation, curves, ducting);
            yl = sigma_location * z_situation;
            ys = situation_deviation(z_situation, yt, yl);
            total = combined(z_situation, yt, yl, ys);
            break;
        case itm_individual:
            yt = time_deviation(z_time, curves, ducting);
            yl = sigma_location * z_situation;
            ys = situation_deviation(z_situation, yt, yl);
            total = yt + combined(z_situation, yl, ys);
            break;
        case itm_mobile:
            yt = time_deviation(z_time, curves, ducting);
            yl = sigma_location * z_time;
            ys = situation_deviation(z_situation, yt, yl);
            total = combined(z_time, yt, yl) + ys;
            break;
        default:
            yt = time_deviation(z_time, curves, ducting);
            yl = sigma_location * z_location;
            ys = situation_deviation(z_situation, yt, yl);
            total = yt + yl + ys;
            break;
    }
    double a = reference_db - curves.median_db - total;
    if (a < 0) a = a * (29 - a) / (29 - 10 * a);
    result.effective_distance_m = de;
    result.median_adjustment_db = curves.median_db;
    result.time_deviation_db = yt;
    result.location_deviation_db = yl;
    result.situation_deviation_db = ys;
    result.deviation_db = total;
    result.attenuation_db = a;
}
