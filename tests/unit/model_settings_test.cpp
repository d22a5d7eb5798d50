// SPDX-License-Identifier: GPL-3.0-or-later
// How a link is judged: the verdict by the margin at its boundaries, the model's
// settings as a configuration's lines give them (what the viewer reads), and a
// profile's figures under ITM as the model itself gives them.
#include <gtest/gtest.h>

#include <cmath>

#include "radio/itm_link.h"
#include "radio/link_figures.h"
#include "radio/loss.h"
#include "radio/model_settings.h"

TEST(LinkVerdict, ByTheMarginAgainstTheFadeMargin) {
    radio_budget budget;
    struct {
        double fade, margin;
        link_verdict verdict;
    } cases[] = {
        {10, 10, link_works}, {10, 9.999, link_weak}, {10, 0, link_weak}, {10, -0.001, link_fails},
        {0, 0, link_works},   {0, -0.001, link_fails}, {25, 24.9, link_weak}, {25, 60, link_works},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.margin);
        budget.fade_margin_db = c.fade;
        EXPECT_EQ(verdict_of_margin(budget, c.margin), c.verdict);
    }
    EXPECT_STREQ(link_verdict_name(link_works), "works");
    EXPECT_STREQ(link_verdict_name(link_weak), "weak");
    EXPECT_STREQ(link_verdict_name(link_fails), "fails");
    EXPECT_STREQ(link_verdict_name(link_no_terrain), "no_terrain");
}

TEST(ModelSettings, AConfigurationsLinesAndTheirDefaults) {
    terrain_settings settings;
    model_words words;
    std::string error;
    // No lines: NTIA's average ground, N0 301, continental temperate, 50 % and 50 %,
    // the fade margin 10 dB, ITM.
    ASSERT_TRUE(model_settings_of_lines({}, "plan.ini", settings, words, error)) << error;
    EXPECT_EQ(settings.model, model_itm);
    EXPECT_EQ(settings.itm.permittivity, 15);
    EXPECT_EQ(settings.itm.conductivity, 0.005);
    EXPECT_EQ(settings.itm.n0, 301);
    EXPECT_EQ(settings.itm.climate, itm_continental_temperate);
    EXPECT_EQ(settings.itm.polarisation, itm_vertical);
    EXPECT_EQ(settings.itm.time_pct, 50);
    EXPECT_EQ(settings.itm.confidence_pct, 50);
    EXPECT_EQ(settings.itm.delta_h_m, 90);
    EXPECT_EQ(settings.budget.fade_margin_db, 10);

    // Every key; the last line of a key wins; the ground's class gives both numbers
    // unless a line gives one of them.
    std::vector<model_setting_line> lines = {
        {"model", "itm"},          {"model", "bullington"}, {"ground", "sea"},      {"conductivity", "4"},
        {"polarisation", "horizontal"}, {"refractivity", "350"},      {"climate", "desert"},  {"confidence", "90"},
        {"delta_h", "200"},        {"fade_margin", "6"},    {"dem", "elsewhere.tif"},
    };
    ASSERT_TRUE(model_settings_of_lines(lines, "plan.ini", settings, words, error)) << error;
    EXPECT_EQ(settings.model, model_bullington);
    EXPECT_EQ(settings.itm.permittivity, 81);
    EXPECT_EQ(settings.itm.conductivity, 4);
    EXPECT_EQ(settings.itm.polarisation, itm_horizontal);
    EXPECT_EQ(settings.itm.n0, 350);
    EXPECT_EQ(settings.itm.climate, itm_desert);
    EXPECT_EQ(settings.itm.confidence_pct, 90);
    EXPECT_EQ(settings.itm.delta_h_m, 200);
    EXPECT_EQ(settings.budget.fade_margin_db, 6);

    // Read again without them, the defaults come back.
    ASSERT_TRUE(model_settings_of_lines({}, "plan.ini", settings, words, error)) << error;
    EXPECT_EQ(settings.model, model_itm);
    EXPECT_EQ(settings.itm.permittivity, 15);
    EXPECT_EQ(settings.itm.n0, 301);

    // Mistakes name the key and the file; a time other than 50 % cannot be answered.
    struct {
        model_setting_line line;
        const char* says;
    } mistakes[] = {
        {{"refractivity", "500"}, "refractivity= in my.ini"},
        {{"ground", "mud"}, "ground= in my.ini"},
        {{"model", "egli"}, "model= in my.ini"},
        {{"confidence", "100"}, "confidence= in my.ini"},
        {{"time", "90"}, "time=90 in my.ini: the answers are for 50 % of the time only"},
    };
    for (const auto& m : mistakes) {
        SCOPED_TRACE(m.line.key);
        error.clear();
        EXPECT_FALSE(model_settings_of_lines({m.line}, "my.ini", settings, words, error));
        EXPECT_NE(error.find(m.says), std::string::npos) << error;
    }
}

TEST(ModelSettings, AProfileUnderItmIsTheModelsOwnAnswer) {
    // A ridge halfway along 20 km; the figures are those of the model's two steps
    // over the same heights, the antennas no lower than the model's 0.5 m.
    path_profile p;
    for (int i = 0; i <= 200; ++i) {
        p.distance_m.push_back(100.0 * i);
        p.ground_m.push_back(100 + 300 * std::exp(-std::pow((i - 100) / 8.0, 2)));
    }
    p.antenna_a_m = 15;
    p.antenna_b_m = 0;
    p.frequency_mhz = 145;
    terrain_settings settings;
    link_figures f = judge_profile(p, settings, detail_clearance);
    itm_scratch scratch;
    itm_path_geometry g = itm_geometry(p.ground_m, 100, 15, 0.5, {301, true}, scratch);
    itm_radio radio;
    radio.frequency_mhz = 145;
    itm_result direct = itm_point_to_point(g, radio, itm_reliability_confidence(itm_broadcast, 50, 50));
    ASSERT_EQ(direct.error, itm_ok);
    EXPECT_DOUBLE_EQ(f.path_loss_db, direct.loss_db);
    EXPECT_DOUBLE_EQ(f.free_space_db, direct.free_space_db);
    EXPECT_NEAR(f.free_space_db, free_space_loss_db(145, 20000), 0.01);
    EXPECT_DOUBLE_EQ(f.margin_db, margin_db(settings.budget, direct.loss_db));
    EXPECT_EQ(f.itm.mode, direct.mode);
    EXPECT_DOUBLE_EQ(f.itm.horizon_m[0], g.horizon_m[0]);
    EXPECT_NEAR(f.itm.horizon_m[0], 10000, 200);  // the crest
    EXPECT_EQ(f.clearance_verdict, verdict_obstructed);
    // Bullington's over the same profile differs, and is what it always was.
    settings.model = model_bullington;
    link_figures knife = judge_profile(p, settings, detail_clearance);
    EXPECT_DOUBLE_EQ(knife.path_loss_db, free_space_loss_db(145, 20000) + bullington_loss_db(p));
    EXPECT_NE(knife.path_loss_db, f.path_loss_db);
}
