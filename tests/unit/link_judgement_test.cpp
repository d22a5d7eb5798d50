// SPDX-License-Identifier: GPL-3.0-or-later
// One link as the planner and the program judge it: its frequency, its ends and its
// verdict by the margin.
#include <gtest/gtest.h>

#include "radio/link_judgement.h"

TEST(LinkJudgement, TheVerdictFollowsTheMarginWithTheFadeMarginInHand) {
    struct {
        double margin_db;
        terrain_verdict clearance;
        link_verdict verdict;
    } cases[] = {
        {52.0, verdict_obstructed, link_works},  // diffraction's loss within the budget: the margin decides
        {10.0, verdict_clear, link_works},       {9.99, verdict_clear, link_weak},
        {0.0, verdict_marginal, link_weak},      {-0.01, verdict_clear, link_fails},
        {-40, verdict_obstructed, link_fails},   {30, verdict_no_terrain, link_no_terrain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin_db);
        terrain_link link;
        link.figures.verdict = c.clearance;
        link.figures.margin_db = c.margin_db;
        EXPECT_EQ(margin_verdict(link), c.verdict);
    }
    EXPECT_STREQ(link_verdict_name(link_works), "works");
    EXPECT_STREQ(link_verdict_name(link_weak), "weak");
    EXPECT_STREQ(link_verdict_name(link_fails), "fails");
    EXPECT_STREQ(link_verdict_name(link_no_terrain), "no_terrain");
}

TEST(LinkJudgement, APathsFrequencyAndItsEnds) {
    terrain_settings settings;
    EXPECT_DOUBLE_EQ(path_frequency_mhz(settings, 145010000, 145030000), 145.01) << "the first end's channel";
    EXPECT_DOUBLE_EQ(path_frequency_mhz(settings, 0, 144812500), 144.8125) << "else the second's";
    EXPECT_DOUBLE_EQ(path_frequency_mhz(settings, 0, 0), default_frequency_mhz);
    settings.frequency_mhz = 146.5;
    EXPECT_DOUBLE_EQ(path_frequency_mhz(settings, 145010000, 0), 146.5) << "--freq over every channel";

    EXPECT_EQ(path_end_at({49.6, -6.1}, 150).antenna_ft, 150);
    EXPECT_EQ(path_end_at({49.6, -6.1}, -20).antenna_ft, 0) << "an antenna below the ground stands on it";
    EXPECT_EQ(path_end_at({49.6, -6.1}, 0).at.lon, -6.1);
}
