// SPDX-License-Identifier: GPL-3.0-or-later
// The variability of the Irregular Terrain Model against closed forms: the medians, the
// spread of locations and situations, the modes of variability and their flags, the
// confidence/reliability form, the cut-back above free space, the effective distance and
// the climates' ducting constants.
#include <gtest/gtest.h>

#include <cmath>

#include "radio/itm.h"
#include "radio/itm_approximations.h"
#include "radio/itm_path.h"
#include "radio/itm_variability.h"

namespace {

itm_area_path rough_path(double d = 30e3) {
    itm_area_path p;
    p.distance_m = d;
    p.antenna_m[0] = 15;
    p.antenna_m[1] = 5;
    p.delta_h_m = 90;
    return p;
}

itm_radio radio_at(double f) {
    itm_radio r;
    r.frequency_mhz = f;
    return r;
}

TEST(itm_variability, the_median_of_every_mode_is_the_reference_less_the_median_adjustment) {
    for (int mode = 0; mode <= 3; ++mode)
        for (int flags : {0, 10, 20, 30}) {
            SCOPED_TRACE(mode + flags);
            itm_result r = itm_area(rough_path(), radio_at(145), {mode + flags, 50, 50, 50});
            ASSERT_EQ(r.error, itm_ok);
            EXPECT_NEAR(r.attenuation_db, r.reference_db - r.median_adjustment_db, 1e-9);
            EXPECT_NEAR(r.deviation_db, 0, 1e-9);
        }
}

// sigma_L (5.9) and sigma_S (5.10) as the path gives them.
double sigma_location(const itm_result& r, double f) {
    double k_dh = wave_number_of(f) * delta_h_at(r.delta_h_m, r.distance_m);
    return 10 * k_dh / (k_dh + 13);
}
double sigma_situation(const itm_result& r) { return 5 + 3 * std::exp(-r.effective_distance_m / 100e3); }

TEST(itm_variability, locations_and_situations_spread_as_their_standard_deviations) {
    const double f = 145;
    for (double q : {5.0, 10.0, 30.0, 70.0, 90.0, 95.0}) {
        SCOPED_TRACE(q);
        double z = standard_deviate(q / 100);
        itm_result median = itm_area(rough_path(), radio_at(f), {itm_broadcast, 50, 50, 50});
        itm_result at_l = itm_area(rough_path(), radio_at(f), {itm_broadcast, 50, q, 50});
        itm_result at_s = itm_area(rough_path(), radio_at(f), {itm_broadcast, 50, 50, q});
        // Reference 50 dB or so: the cut-back above free space stays out of the way.
        ASSERT_GT(median.attenuation_db, 30);
        EXPECT_NEAR(at_l.attenuation_db - median.attenuation_db, -sigma_location(median, f) * z, 1e-9);
        // Y_L at the median situation; at the median locations Y_S alone, sigma_S z_S.
        EXPECT_NEAR(at_s.attenuation_db - median.attenuation_db, -sigma_situation(median) * z, 1e-9);
        // More locations served: more attenuation to allow for.
        EXPECT_EQ(at_l.attenuation_db > median.attenuation_db, q > 50);
    }
}

TEST(itm_variability, broadcast_situations_widen_with_the_locations_deviation) {
    // (5.11): Y_S = (sigma_S^2 + Y_T^2 / (7.8 + z_S^2) + Y_L^2 / (24 + z_S^2))^1/2 z_S.
    const double f = 450;
    double zl = standard_deviate(0.9), zs = standard_deviate(0.2);
    itm_result r = itm_area(rough_path(), radio_at(f), {itm_broadcast, 50, 90, 20});
    double yl = sigma_location(r, f) * zl, ss = sigma_situation(r);
    EXPECT_NEAR(r.location_deviation_db, yl, 1e-9);
    EXPECT_NEAR(r.situation_deviation_db, std::sqrt(ss * ss + yl * yl / (24 + zs * zs)) * zs, 1e-9);
    EXPECT_NEAR(r.deviation_db, yl + r.situation_deviation_db + r.time_deviation_db, 1e-12);
}

TEST(itm_variability, combined_modes_add_their_deviations_as_a_root_sum_of_squares) {
    const double f = 450;
    double z = standard_deviate(0.1);
    // Single message: the situations' fraction for all three.
    itm_result one = itm_area(rough_path(), radio_at(f), {itm_single_message, 80, 30, 10});
    double yl = sigma_location(one, f) * z, ss = sigma_situation(one);
    double ys = std::sqrt(ss * ss + yl * yl / (24 + z * z)) * z;
    EXPECT_NEAR(one.deviation_db, std::sqrt(yl * yl + ys * ys), 1e-9);
    // Individual: time apart, locations and situations combined at the situations' fraction.
    itm_result individual = itm_area(rough_path(), radio_at(f), {itm_individual, 50, 70, 10});
    EXPECT_NEAR(individual.deviation_db, std::sqrt(yl * yl + ys * ys), 1e-9);
    // Mobile: locations and time combined at the time's fraction, situations apart.
    itm_result mobile = itm_area(rough_path(), radio_at(f), {itm_mobile, 10, 70, 50});
    EXPECT_NEAR(mobile.deviation_db, yl, 1e-9);
    // The flags leave out the locations, the situations, or both.
    itm_result no_l = itm_area(rough_path(), radio_at(f), {itm_broadcast + itm_no_location_variability, 50, 10, 10});
    EXPECT_EQ(no_l.location_deviation_db, 0);
    EXPECT_NEAR(no_l.deviation_db, ss * z, 1e-9);
    itm_result no_s = itm_area(rough_path(), radio_at(f), {itm_broadcast + itm_no_situation_variability, 50, 10, 10});
    EXPECT_EQ(no_s.situation_deviation_db, 0);
    EXPECT_NEAR(no_s.deviation_db, yl, 1e-9);
    itm_result neither = itm_area(rough_path(), radio_at(f), {itm_single_message + 30, 50, 10, 10});
    EXPECT_NEAR(neither.deviation_db, 0, 1e-12);
}

TEST(itm_variability, the_reliability_form_is_time_and_situations) {
    itm_fractions f = itm_reliability_confidence(itm_individual, 90, 80);
    EXPECT_EQ(f.variability, itm_individual);
    EXPECT_EQ(f.time_pct, 90);
    EXPECT_EQ(f.location_pct, 50);
    EXPECT_EQ(f.situation_pct, 80);
}

TEST(itm_variability, attenuation_below_free_space_is_cut_back_tenfold) {
    // A short path in sight with much of its situations' spread asked for the strong side:
    // A' < 0 becomes A' (29 - A') / (29 - 10 A').
    itm_area_path p = rough_path(3e3);
    p.delta_h_m = 10;
    itm_result r = itm_area(p, radio_at(145), {itm_broadcast, 50, 50, 1});
    ASSERT_EQ(r.error, itm_ok);
    double a = r.reference_db - r.median_adjustment_db - r.deviation_db;
    ASSERT_LT(a, 0);
    EXPECT_NEAR(r.attenuation_db, a * (29 - a) / (29 - 10 * a), 1e-9);
    EXPECT_GT(r.attenuation_db, a);
    EXPECT_LT(r.attenuation_db, 0);
}

TEST(itm_variability, effective_distance) {
    itm_path p;
    p.wave_number = wave_number_of(100);
    p.effective_m[0] = 50;
    p.effective_m[1] = 10;
    double reach =
        std::sqrt(2 * 9000e3 * 50) + std::sqrt(2 * 9000e3 * 10) + 9000e3 * std::pow(p.wave_number * 1266e3, -1.0 / 3);
    p.distance_m = reach / 2;
    EXPECT_NEAR(effective_distance_of(p), 65e3, 1e-6);
    p.distance_m = reach;
    EXPECT_NEAR(effective_distance_of(p), 130e3, 1e-6);
    p.distance_m = reach + 40e3;
    EXPECT_NEAR(effective_distance_of(p), 170e3, 1e-6);
}

TEST(itm_variability, the_climates_ducting_constants) {
    struct {
        itm_climate climate;
        double deviate, factor;
    } table[] = {
        {itm_equatorial, 1.282, 1.224},           {itm_continental_subtropical, 2.161, 0.801},
        {itm_maritime_subtropical, 1.282, 1.380}, {itm_continental_temperate, 1.282, 1.224},
        {itm_maritime_temperate_land, 1.282, 1.518}, {itm_maritime_temperate_sea, 1.282, 1.518},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.climate);
        ducting_constants c = climate_ducting(row.climate);
        EXPECT_EQ(c.deviate, row.deviate);
        EXPECT_EQ(c.factor, row.factor);
        // q_D = Q(z_D) of Table 5.1.
        double q_d = row.climate == itm_continental_subtropical ? 0.015 : 0.10;
        EXPECT_NEAR(0.5 * std::erfc(c.deviate / std::sqrt(2.0)), q_d, 0.001);
    }
    EXPECT_TRUE(std::isinf(climate_ducting(itm_desert).deviate));
}

TEST(itm_variability, every_answer_says_the_time_curves_are_not_known) {
    for (int climate = itm_equatorial; climate <= itm_maritime_temperate_sea; ++climate) {
        itm_radio radio = radio_at(145);
        radio.climate = static_cast<itm_climate>(climate);
        itm_result r = itm_area(rough_path(), radio, {itm_broadcast, 90, 50, 50});
        EXPECT_TRUE(r.warnings & itm_warn_no_time_curves) << climate;
        EXPECT_EQ(r.time_deviation_db, 0);
        EXPECT_EQ(r.median_adjustment_db, 0);
    }
}

}  // namespace
