// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/loss.h"

#include <algorithm>
#include <cmath>

#include "radio/units.h"

double free_space_loss_db(double frequency_mhz, double distance_m) {
    return 20 * std::log10(4 * M_PI * std::max(distance_m, 1.0) / wavelength_m(frequency_mhz));
}

double knife_edge_loss_db(double nu) {
    if (nu <= -0.78) return 0;
    return 6.9 + 20 * std::log10(std::sqrt((nu - 0.1) * (nu - 0.1) + 1) + nu - 0.1);
}

double bullington_loss_db(const path_profile& p) {
    size_t n = p.distance_m.size();
    double d = p.distance_m.back();
    if (!(d > 0) || n < 3) return 0;
    double lambda = wavelength_m(p.frequency_mhz);
    double hts = p.ground_m.front() + p.antenna_a_m, hrs = p.ground_m.back() + p.antenna_b_m;
    auto height = [&](size_t i) { return p.ground_m[i] + earth_bulge_m(p.distance_m[i], d - p.distance_m[i], p.k); };
    double stim = -INFINITY;  // the steepest slope from A to a point of the profile
    for (size_t i = 1; i + 1 < n; ++i) stim = std::max(stim, (height(i) - hts) / p.distance_m[i]);
    double str = (hrs - hts) / d;  // the slope of the line of sight
    double luc;
    if (stim <= str) {
        double nu_max = -INFINITY;
        for (size_t i = 1; i + 1 < n; ++i) {
            double di = p.distance_m[i];
            double above = height(i) - (hts * (d - di) + hrs * di) / d;
            nu_max = std::max(nu_max, above * std::sqrt(2 * d / (lambda * di * (d - di))));
        }
        luc = knife_edge_loss_db(nu_max);
    } else {
        double srim = -INFINITY;  // the steepest slope from B
        for (size_t i = 1; i + 1 < n; ++i) srim = std::max(srim, (height(i) - hrs) / (d - p.distance_m[i]));
        luc = knife_edge_loss_db(bullington_edge_nu(hts, hrs, d, stim, srim, p.distance_m[1], p.distance_m[n - 2], lambda));
    }
    return bullington_total_db(luc, d);
}

double bullington_edge_nu(double hts, double hrs, double d, double stim, double srim, double first_m, double last_m,
                          double lambda) {
    // Where the two rays meet; kept between the first and last points against
    // rounding when the path only grazes the ground.
    double db = std::clamp((hrs - hts + srim * d) / (stim + srim), first_m, last_m);
    return (hts + stim * db - (hts * (d - db) + hrs * db) / d) * std::sqrt(2 * d / (lambda * db * (d - db)));
}

double bullington_total_db(double luc, double d) { return luc + (1 - std::exp(-luc / 6)) * (10 + 0.02 * d / 1000); }
