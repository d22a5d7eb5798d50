// SPDX-License-Identifier: GPL-3.0-or-later
// The standard functions of the Irregular Terrain Model and the approximations to them
// that the model is defined with (the algorithm's section 6): the Fresnel knife edge,
// Vogler's smooth-Earth functions, the troposcatter's attenuation and frequency gain
// functions, and the standard normal deviate. Logarithms are decimal unless named ln.
#pragma once

#include <complex>

// Attenuation of a knife edge of Fresnel parameter v > 0, Fn(v) in dB (6.1).
double knife_edge_db(double v);

// Vogler's functions of the smooth, spherical Earth: B(K) (6.2), G(x) (6.3), F(x, K)
// (6.4)-(6.6) and C1(K) (6.7), with K the complex ratio of (4.17).
double vogler_b(std::complex<double> k);
double vogler_g(double x);
double vogler_f(double x, std::complex<double> k);
double vogler_c1(std::complex<double> k);

// The troposcatter's attenuation function F(D, Ns) of the product D of the angular
// distance and the distance in metres (6.8), (6.9).
double scatter_attenuation_function(double product_m, double ns);

// The frequency gain function H0 (6.10)-(6.14) of r1, r2 (4.62), the scatter efficiency
// factor eta_s (4.67) and the asymmetry factor s_s (4.65).
double frequency_gain(double r1, double r2, double efficiency, double asymmetry);

// The standard normal deviate z(q) of a fraction 0 < q < 1: the inverse of the
// complementary normal distribution, Q(z(q)) = q (section 5).
double standard_deviate(double q);
