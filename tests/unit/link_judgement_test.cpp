// SPDX-License-Identifier: GPL-3.0-or-later
// A path as the planner and the program take it: its frequency and its ends.
#include <gtest/gtest.h>

#include "radio/link_judgement.h"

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
