// SPDX-License-Identifier: GPL-3.0-or-later
#include "itm_approximations.h"

#include <algorithm>
#include <cmath>

double knife_edge_db(double v) {
    if (v <= 2.4) return 6.02 + 9.11 * v - 1.27 * v * v;
    return 12.953 + 20 * std::log10(v);
}

double vogler_b(std::complex<double> k) { return 1.607 - std::abs(k); }

double vogler_g(double x) { return 0.05751 * x - 10 * std::log10(x); }

namespace {

double f1(double x) { return 40 * std::log10(std::max(x, 1.0)) - 117; }

double f2(double x, std::complex<double> k) {
    double size = std::abs(k);
    if (size < 1e-5) return f1(x);
    double minus_log = -std::log10(size);
    if (x * minus_log * minus_log * minus_log > 450) return f1(x);
    return 2.5e-5 * x * x / size + 20 * std::log10(size) - 15;
}

}  // namespace

double vogler_f(double x, std::complex<double> k) {
    if (x <= 200) return f2(x, k);
    if (x < 2000) return vogler_g(x) + 0.0134 * x * std::exp(-x / 200) * (f1(x) - vogler_g(x));
    return vogler_g(x);
}

double vogler_c1(std::complex<double>) { return 20; }

double scatter_attenuation_function(double product_m, double ns) {
    double d = product_m, f0;
    if (d <= 10e3)
        f0 = 133.4 + 0.332e-3 * d - 10 * std::log10(d);
    else if (d <= 70e3)
        f0 = 104.6 + 0.212e-3 * d - 2.5 * std::log10(d);
    else
        f0 = 71.8 + 0.157e-3 * d + 5 * std::log10(d);
    return f0 - 0.1 * (ns - 301) * std::exp(-d / 40e3);
}

namespace {

// H01(r, j) of (6.13), j = 1 to 5.
double gain_at_whole(double r, int j) {
    static const double a[] = {24, 45, 68, 80, 105}, b[] = {25, 80, 177, 395, 705};
    double r2 = 1 / (r * r);
    return 10 * std::log10(1 + a[j - 1] * r2 + b[j - 1] * r2 * r2);
}

// H00(r1, r2, j) of (6.12) and (6.14), j = 0 to 5.
double gain_of_both(double r1, double r2, int j) {
    if (j == 0) {
        double s = std::sqrt(2.0), u = 1 + s / r1, v = 1 + s / r2;
        return 10 * std::log10(u * u * v * v * (r1 + r2) / (r1 + r2 + 2 * s));
    }
    return (gain_at_whole(r1, j) + gain_at_whole(r2, j)) / 2;
}

}  // namespace

double frequency_gain(double r1, double r2, double efficiency, double asymmetry) {
    // H00 between its values at whole eta_s, that of 5 beyond.
    double eta = std::clamp(efficiency, 0.0, 5.0);
    int below = std::min(static_cast<int>(eta), 4);
    double low = gain_of_both(r1, r2, below), high = gain_of_both(r1, r2, below + 1);
    double h00 = low + (eta - below) * (high - low);
    double ss = std::clamp(asymmetry, 0.1, 10.0);
    double q = std::clamp(r2 / (ss * r1), 0.1, 10.0);
    // Delta H0 (6.11); nothing when the path is symmetric, whatever eta_s.
    double asymmetric = std::log10(ss) * std::log10(q);
    return asymmetric == 0 ? h00 : h00 + 6 * (0.6 - std::log10(efficiency)) * asymmetric;
}

double standard_deviate(double q) {
    if (q == 0.5) return 0;  // the median, asked for most
    // A start within 0.5 % (the logistic-like tail form), then Halley steps on
    // Q(z) = erfc(z / sqrt 2) / 2, which converge to the double's precision in three.
    double p = q < 0.5 ? q : 1 - q;
    double t = std::sqrt(-2 * std::log(p));
    double z = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                       (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
    for (int i = 0; i < 3; ++i) {
        double error = 0.5 * std::erfc(z / std::sqrt(2.0)) - p;
        double density = std::exp(-z * z / 2) / std::sqrt(2 * M_PI);
        double step = error / density;
        z += step / (1 - z * step / 2);
    }
    return q < 0.5 ? z : -z;
}
