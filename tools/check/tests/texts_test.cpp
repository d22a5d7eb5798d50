// SPDX-License-Identifier: GPL-3.0-or-later
// What the planner writes of a record it cannot fully read, and of a channel asked for
// that no server is on: the record's own words, never a figure it did not give.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "dem_fixture.h"
#include "fixture.h"
#include "run_check.h"

TEST(Texts, AChannelThatCannotBeReadIsWrittenAsTheRecordWroteIt) {
    std::string dir = "odd-channels";
    write_file(dir + "/odd.pln", "145.01 W1-BBS West [JN39au]\n1e300 X-BBS Odd [JN39cu]\nnan Y-BBS Odd [JN39cu]\n"
                                 "inf Z-BBS Odd [JN39cu]\n");
    run_result geojson = check(dir, "--list odd.pln --format geojson export");
    nlohmann::json features = nlohmann::json::parse(geojson.out)["features"];
    ASSERT_EQ(features.size(), 4u) << geojson.out;
    EXPECT_EQ(features[0]["properties"]["channel"], "145.01");
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(features[i]["properties"]["channel"].is_null()) << features[i];
    run_result csv = check(dir, "--list odd.pln --format csv export");
    for (const char* written : {",X-BBS,BBS,1e300,", ",Y-BBS,BBS,nan,", ",Z-BBS,BBS,inf,"})
        EXPECT_NE(csv.out.find(written), std::string::npos) << csv.out;
    EXPECT_EQ(csv.out.find(",0.00,"), std::string::npos) << csv.out;
    run_result kml = check(dir, "--list odd.pln --format kml export");
    EXPECT_NE(kml.out.find("<Data name=\"channel\"><value>1e300</value>"), std::string::npos);
    EXPECT_EQ(kml.out.find(">0.00<"), std::string::npos);

    // A channel of no server is named as it was asked for.
    write_dem(dir + "/flat.tif", {5.85, 50.0, 1.0 / 1200, 600, 360, [](int, int) { return 200.0; }});
    run_result coverage = check(dir, "--list odd.pln coverage --channel 148.1 --dem flat.tif --radius 1");
    EXPECT_EQ(coverage.status, 2);
    EXPECT_NE(coverage.err.find("is on 148.10 MHz"), std::string::npos) << coverage.err;
}
