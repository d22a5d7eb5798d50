// SPDX-License-Identifier: GPL-3.0-or-later
// The Irregular Terrain Model's pieces against closed forms: the approximations of its
// standard functions, the preparatory values, and the limits and continuity of the
// reference attenuation.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "radio/itm.h"
#include "radio/itm_approximations.h"
#include "radio/itm_path.h"
#include "radio/itm_reference.h"

namespace {

// The knife edge's attenuation by its definition (4.21), -20 log |(2i)^-1/2 int_v^inf
// exp(i pi u^2 / 2) du|, the integral from v to infinity being (1 + i) / 2 less the one
// from 0 to v, taken by Simpson's rule.
double exact_knife_edge_db(double v) {
    const int steps = 20000;
    std::complex<double> sum = 0;
    double h = v / steps;
    for (int i = 0; i <= steps; ++i) {
        double u = i * h;
        double w = (i == 0 || i == steps) ? 1 : (i % 2 ? 4 : 2);
        sum += w * std::polar(1.0, M_PI * u * u / 2);
    }
    std::complex<double> tail = std::complex<double>(0.5, 0.5) - sum * h / 3.0;
    return -20 * std::log10(std::abs(tail / std::sqrt(std::complex<double>(0, 2))));
}

TEST(itm_model, knife_edge_follows_the_fresnel_integral) {
    EXPECT_NEAR(exact_knife_edge_db(0), 20 * std::log10(2.0), 1e-9);  // half the field: 6.02 dB
    for (double v : {0.0, 0.5, 1.0, 1.5, 2.0, 2.4, 3.0, 5.0, 10.0}) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(knife_edge_db(v), exact_knife_edge_db(v), 0.3);
    }
    // The two pieces of (6.1) meet at v = 2.4 to within 0.02 dB.
    EXPECT_NEAR(knife_edge_db(2.4), knife_edge_db(2.4 + 1e-12), 0.02);
}

TEST(itm_model, vogler_g_is_its_definition) {
    const double a = 151.03;
    for (double x : {0.5, 1.0, 10.0, 200.0, 2000.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(vogler_g(x), 20 * std::log10(std::pow(x, -0.5) * std::exp(x / a)), 1e-3 * (1 + x / 100));
    }
}

TEST(itm_model, vogler_f_joins_g_at_large_x) {
    std::complex<double> k(0.01, -0.01);
    EXPECT_DOUBLE_EQ(vogler_f(2500, k), vogler_g(2500));
    // Between 200 and 2000 the blend starts at F2 and tends to G.
    double f1_200 = 40 * std::log10(200) - 117;
    double blend_200 = vogler_g(200) + 0.0134 * 200 * std::exp(-1.0) * (f1_200 - vogler_g(200));
    EXPECT_NEAR(vogler_f(200.000001, k), blend_200, 1e-3);
    EXPECT_NEAR(vogler_f(1999.999, k), vogler_g(2000), 0.1);  // (6.4) leaves a step of 0.08 dB there
    // A tiny K leaves F1.
    EXPECT_DOUBLE_EQ(vogler_f(50, {1e-6, 0}), 40 * std::log10(50) - 117);
    EXPECT_DOUBLE_EQ(vogler_f(0.5, {1e-6, 0}), -117);  // F1 of x below 1
}

TEST(itm_model, standard_deviate_inverts_the_normal_distribution) {
    for (double q : {1e-9, 1e-4, 0.001, 0.01, 0.1, 0.25, 0.5, 0.75, 0.9, 0.99, 0.999, 1 - 1e-9}) {
        SCOPED_TRACE(q);
        double z = standard_deviate(q);
        EXPECT_NEAR(0.5 * std::erfc(z / std::sqrt(2.0)), q, 1e-12 * std::max(1.0, q / 1e-3));
        EXPECT_NEAR(standard_deviate(1 - q), -z, 1e-6);  // 1 - q itself is rounded
    }
    EXPECT_NEAR(standard_deviate(0.10), 1.2816, 1e-4);  // z(.10) = 1.282 of section 5
    EXPECT_NEAR(standard_deviate(0.90), -1.2816, 1e-4);
    EXPECT_NEAR(standard_deviate(0.5), 0, 1e-15);
}

TEST(itm_model, scatter_attenuation_function_is_continuous_in_its_pieces) {
    for (double d : {10e3, 70e3}) {
        SCOPED_TRACE(d);
        double below = scatter_attenuation_function(d * (1 - 1e-9), 301);
        EXPECT_NEAR(below, scatter_attenuation_function(d * (1 + 1e-9), 301), 0.35);
    }
    // Ns enters as 0.1 dB a unit, damped over 40 km.
    double more = scatter_attenuation_function(20e3, 311) - scatter_attenuation_function(20e3, 301);
    EXPECT_NEAR(more, -std::exp(-0.5), 1e-9);
}

TEST(itm_model, frequency_gain_at_whole_efficiencies) {
    // Symmetric (s_s = 1, r1 = r2): no asymmetry term, H00 itself.
    double r = 3;
    EXPECT_NEAR(frequency_gain(r, r, 1, 1), 10 * std::log10(1 + 24 / (r * r) + 25 / std::pow(r, 4)), 1e-9);
    EXPECT_NEAR(frequency_gain(r, r, 5, 1), 10 * std::log10(1 + 105 / (r * r) + 705 / std::pow(r, 4)), 1e-9);
    EXPECT_NEAR(frequency_gain(r, r, 9, 1), frequency_gain(r, r, 5, 1), 1e-12);
    double s = std::sqrt(2.0);
    EXPECT_NEAR(frequency_gain(r, r, 0, 1),
                10 * std::log10(std::pow(1 + s / r, 4) * 2 * r / (2 * r + 2 * s)), 1e-9);
    // Halfway between 2 and 3: the mean.
    EXPECT_NEAR(frequency_gain(r, r, 2.5, 1), (frequency_gain(r, r, 2, 1) + frequency_gain(r, r, 3, 1)) / 2, 1e-12);
    // The asymmetry term (6.11), its factors held to 0.1 to 10.
    double eta = 2, ss = 3, r1 = 1, r2 = 6;
    EXPECT_NEAR(frequency_gain(r1, r2, eta, ss) - frequency_gain(r1, r2, eta, 1),
                6 * (0.6 - std::log10(eta)) * std::log10(ss) * std::log10(r2 / (ss * r1)), 1e-9);
    EXPECT_NEAR(frequency_gain(r1, r2, eta, 50) - frequency_gain(r1, r2, eta, 1),
                6 * (0.6 - std::log10(eta)) * std::log10(10.0) * std::log10(0.6), 1e-9);
}

TEST(itm_model, preparatory_values) {
    // k = 2 pi / lambda with light at 299.7 m/us.
    EXPECT_NEAR(wave_number_of(299.7), 2 * M_PI, 0.001);
    // Ns = 301 is the 4/3 Earth (NTIA Report 82-100, 5.1: "8497 km").
    EXPECT_NEAR(157e-9 / effective_curvature(301), 4.0 / 3, 1e-4);
    EXPECT_NEAR(1 / effective_curvature(301) / 1e3, 8497, 5);
    EXPECT_NEAR(itm_surface_refractivity(301, 0), 301, 1e-12);
    EXPECT_NEAR(itm_surface_refractivity(301, 9460), 301 / M_E, 1e-9);
    // Zg (1.4), (1.5) for sea water at 100 MHz.
    double k = wave_number_of(100);
    std::complex<double> e(81, 376.62 * 5 / k);
    EXPECT_NEAR(std::abs(ground_impedance(k, 81, 5, itm_horizontal) - std::sqrt(e - 1.0)), 0, 1e-12);
    EXPECT_NEAR(std::abs(ground_impedance(k, 81, 5, itm_vertical) - std::sqrt(e - 1.0) / e), 0, 1e-12);
    // Delta h(s) (3.9) tends to delta h, a fifth of it at s = 0; sigma_h (3.10).
    EXPECT_DOUBLE_EQ(delta_h_at(90, 0), 18);
    EXPECT_NEAR(delta_h_at(90, 1e9), 90, 1e-9);
    EXPECT_NEAR(height_deviation_at(90, 1e9), 0.78 * 90 * std::exp(-std::pow(90 / 16.0, 0.25)), 1e-9);
}

TEST(itm_model, area_estimates_of_the_horizons) {
    itm_path p;
    p.curvature = effective_curvature(301);
    p.delta_h_m = 0;
    p.antenna_m[0] = 10;
    estimate_horizon(p, 0, itm_very_careful);
    // Over flat ground: the smooth Earth's horizon, whatever the siting.
    EXPECT_DOUBLE_EQ(p.effective_m[0], 10);
    EXPECT_NEAR(p.horizon_m[0], std::sqrt(2 * 10 / p.curvature), 1e-6);
    EXPECT_NEAR(p.horizon_angle_rad[0], -std::sqrt(2 * 10 * p.curvature), 1e-12);
    // Sited with care over rough ground (3.2): B' = (5 - 1) sin(pi/2 * 2/5) + 1 for 2 m.
    p.delta_h_m = 100;
    p.antenna_m[1] = 2;
    estimate_horizon(p, 1, itm_careful);
    double b = 4 * std::sin(M_PI / 2 * 0.4) + 1;
    EXPECT_NEAR(p.effective_m[1], 2 + b * std::exp(-4.0 / 100), 1e-12);
    double dls = std::sqrt(2 * p.effective_m[1] / p.curvature);
    double dl = dls * std::exp(-0.07 * std::sqrt(100 / std::max(p.effective_m[1], 5.0)));
    EXPECT_NEAR(p.horizon_m[1], dl, 1e-6);
    EXPECT_NEAR(p.horizon_angle_rad[1], (65 * (dls / dl - 1) - 2 * p.effective_m[1]) / dls, 1e-12);
    // At random: the structural height.
    estimate_horizon(p, 1, itm_random);
    EXPECT_DOUBLE_EQ(p.effective_m[1], 2);
}

// A prepared area-mode path at distance d.
itm_path area_path(double d, double f, double h1, double h2, double dh, itm_polarisation pol = itm_vertical) {
    itm_path p;
    p.distance_m = d;
    p.wave_number = wave_number_of(f);
    p.antenna_m[0] = h1;
    p.antenna_m[1] = h2;
    p.delta_h_m = dh;
    p.refractivity = 301;
    p.curvature = effective_curvature(301);
    p.impedance = ground_impedance(p.wave_number, 15, 0.005, pol);
    estimate_horizon(p, 0, itm_random);
    estimate_horizon(p, 1, itm_random);
    finish_path(p);
    return p;
}

// Vogler's rounded Earth (4.15)-(4.20) written out for a smooth Earth, where all three
// radii are the Earth's own.
double smooth_earth_db(const itm_path& p, double s) {
    const double a = 151.03;
    double g = p.curvature, k = p.wave_number;
    double alpha = std::cbrt(k / g);
    std::complex<double> ratio = 1.0 / (std::complex<double>(0, 1) * alpha * p.impedance);
    double b = 1.607 - std::abs(ratio);
    double x1 = a * b * alpha * g * p.horizon_m[0], x2 = a * b * alpha * g * p.horizon_m[1];
    double x0 = a * b * alpha * g * (s - p.horizons_m) + x1 + x2;
    return vogler_g(x0) - vogler_f(x1, ratio) - vogler_f(x2, ratio) - 20;
}

TEST(itm_model, diffraction_over_a_smooth_earth_is_the_rounded_earth) {
    // With delta h = 0 the weight is 1 and the clutter factor 0: Adiff = Ar, whose three
    // radii are all the Earth's.
    for (double f : {50.0, 145.0, 1000.0}) {
        itm_path p = area_path(100e3, f, 30, 10, 0);
        SCOPED_TRACE(f);
        EXPECT_NEAR(p.angle_rad, -p.horizons_m * p.curvature, 1e-15);
        for (double s : {60e3, 100e3, 200e3})
            EXPECT_NEAR(diffraction_attenuation(p, s, 0), smooth_earth_db(p, s), 1e-9) << s;
    }
}

TEST(itm_model, diffraction_tends_to_the_knife_edges_as_the_weight_goes) {
    // A point-to-point path whose effective heights far exceed the structural ones: Q grows
    // without bound, w goes to 0 and Adiff to Fn(v1) + Fn(v2) + Afo.
    itm_path p = area_path(50e3, 3000, 1, 1, 200);
    p.point_to_point = true;
    for (int j = 0; j < 2; ++j) {
        p.effective_m[j] = 1e7;
        p.horizon_m[j] = 5e3;
        p.horizon_angle_rad[j] = 0.01;
    }
    finish_path(p);
    double s = 50e3, theta = p.angle_rad + s * p.curvature, edges = 0;
    for (int j = 0; j < 2; ++j) {
        double dl = p.horizon_m[j], beyond = s - p.horizons_m;
        edges += knife_edge_db(theta / 2 * std::sqrt(p.wave_number / M_PI * dl * beyond / (beyond + dl)));
    }
    double adiff = diffraction_attenuation(p, s, 0);
    EXPECT_NEAR(adiff, edges, 0.02 * std::abs(adiff));
}

TEST(itm_model, reference_attenuation_is_continuous_across_its_regions) {
    struct {
        double f, h1, h2, dh;
    } cases[] = {{145, 15, 15, 90}, {50, 3, 2, 30}, {450, 100, 10, 200}, {3000, 30, 30, 0}, {20, 1, 1, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        itm_path p = area_path(1, c.f, c.h1, c.h2, c.dh);
        diffraction_line dl = diffraction_line_of(p);
        scatter_line sl = scatter_line_of(p, dl);
        for (double edge : {p.smooth_horizons_m, sl.start_m}) {
            if (!std::isfinite(edge)) continue;
            itm_path before = p, after = p;
            before.distance_m = edge * (1 - 1e-9);
            after.distance_m = edge * (1 + 1e-9);
            EXPECT_NEAR(reference_attenuation_of(before).attenuation_db, reference_attenuation_of(after).attenuation_db,
                        1e-3);
        }
    }
}

TEST(itm_model, reference_attenuation_grows_with_distance_and_the_regions_follow_in_order) {
    itm_path p = area_path(1, 145, 15, 10, 90);
    double last = -1;
    int mode = itm_line_of_sight;
    for (double d = 1e3; d <= 1000e3; d *= 1.1) {
        p.distance_m = d;
        reference_attenuation a = reference_attenuation_of(p);
        EXPECT_GE(a.attenuation_db, last - 1e-9) << d;
        EXPECT_GE(a.mode, mode) << d;
        last = a.attenuation_db;
        mode = a.mode;
    }
    EXPECT_EQ(mode, itm_troposcatter);
}

TEST(itm_model, free_space_is_the_models_own) {
    itm_area_path path;
    path.distance_m = 10e3;
    itm_radio radio;
    radio.frequency_mhz = 145;
    itm_result r = itm_area(path, radio, {});
    ASSERT_EQ(r.error, itm_ok);
    // 20 log(4 pi d / lambda) = 20 log(2 k d) with k = f / 47.70 (1.1): 32.45 + 20 log f +
    // 20 log d(km), to 0.01 dB.
    EXPECT_NEAR(r.free_space_db, 20 * std::log10(2 * 145 / 47.70 * 10e3), 1e-9);
    EXPECT_NEAR(r.free_space_db, 32.45 + 20 * std::log10(145.0) + 20, 0.01);
    EXPECT_NEAR(r.loss_db, r.free_space_db + r.attenuation_db, 1e-9);
}

}  // namespace
