// SPDX-License-Identifier: GPL-3.0-or-later
// Every finding of lint, with its line, on one list that holds them all; DOS files
// are no finding.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "answers/lint.h"
#include "fixture.h"
#include "location_cases.h"

namespace {

std::string long_line() { return "145.01 LONG-BBS " + std::string(80, 'x') + " [FN42aa]\n"; }

TEST(Lint, EveryFindingWithItsLine) {
    std::string list =
        "# comment lines are skipped, and so is one that begins with a blank\n"  // 1
        " like this one\n"                                                        // 2
        "145.01 GOOD-BBS Place [FN42aa]\n"                                        // 3
        "145.01 THREE-BBS [FN42ab]\n"                                             // 4
        "145.01 FIVE-BBS Place [FN42ac] more\n"                                   // 5
        "145.01 " + std::string(35, 'K') + " Place [FN42ad]\n" +                  // 6
        long_line() +                                                             // 7
        "145.01 SHORT-BBS Place [FN4]\n"                                          // 8
        "145.01 OPEN-BBS Place <4236.00>\n"                                       // 9
        "145.01 CUT-BBS Place <4236/07>\n"                                        // 10
        "145.01 BADGRID-BBS Place [ZZ42aa]\n"                                     // 11
        "145.01 NOWHERE-BBS Place unk\n"                                          // 12
        "147.01 FAR-BBS Place [FN42ae]\n"                                         // 13
        "145.01 GOOD-BBS Again [FN42af]\n"                                        // 14
        "145.01 BRACE-BBS Place [FN42ag]{35\n"                                    // 15
        "145.01 LONELY-BBS Place [FN42ah]~Q9~\n"                                  // 16
        "145.01 DEGREES-BBS Place <4236.00/07100.00>~Q9~\n"                       // 17
        "\n"                                                                      // 18
        "145.01 LAST-BBS Place [FN42ai]";                                         // 19
    struct expected {
        int line;
        const char* code;
        bool error;
    } cases[] = {
        {4, "fields", true},       {5, "fields", true},          {6, "long_field", true},
        {7, "long_line", true},    {8, "bad_location", true},    {9, "bad_location", true},
        {10, "bad_location", true}, {11, "bad_location", true},  {12, "no_location", false},
        {13, "channel_outside_plan", false}, {14, "duplicate_alias", false}, {15, "bad_antenna", false},
        {17, "links_ignored", false}, {18, "fields", true},        {19, "no_line_end", true},
    };
    std::vector<finding> findings = lint_findings(set_of(list));
    // LONELY-BBS and DEGREES-BBS share Q9, so neither is one-sided.
    ASSERT_EQ(findings.size(), std::size(cases));
    for (size_t i = 0; i < findings.size(); ++i) {
        SCOPED_TRACE(findings[i].line);
        EXPECT_EQ(findings[i].line, cases[i].line);
        EXPECT_EQ(findings[i].code, cases[i].code);
        EXPECT_EQ(findings[i].error, cases[i].error);
        EXPECT_FALSE(findings[i].message.empty());
    }
    EXPECT_EQ(findings[1].text, "145.01 FIVE-BBS Place [FN42ac] more");
}

// The table of location forms that the program's tests read as well: a form that
// lint passes gives the position the program draws, and only a refused one is an error.
TEST(Lint, EveryLocationFormReadsAsTheProgramReadsIt) {
    for (const location_case& c : location_cases) {
        SCOPED_TRACE(c.field);
        server_set set = set_of(std::string("145.01 PLACED-BBS Place ") + c.field + "\n");
        bool bad = false;
        for (const finding& f : lint_findings(set)) bad = bad || f.code == "bad_location";
        EXPECT_EQ(bad, c.refused);
        bool placed = !set.servers.empty() && set.servers[0].placed;
        EXPECT_EQ(placed, c.placed && !c.refused);
        if (!placed) continue;
        EXPECT_FLOAT_EQ(static_cast<float>(set.servers[0].at.lat), static_cast<float>(c.lat));
        EXPECT_FLOAT_EQ(static_cast<float>(set.servers[0].at.lon), static_cast<float>(c.lon));
        EXPECT_EQ(set.servers[0].grid_placed, strchr(c.field, '[') != nullptr);
    }
}

// The sample lists' degrees-and-minutes locations keep the positions of the fixed
// form they are written in (two characters of latitude degrees, three of longitude,
// then the minutes), to the bit.
TEST(Lint, TheSampleListsReadAsTheyAlwaysDid) {
    int degrees_forms = 0;
    for (const char* list : {"/twometer.pln", "/nederland/nederland.lst"}) {
        SCOPED_TRACE(list);
        server_set set;
        std::string error;
        ASSERT_TRUE(read_server_set(std::string(SAMPLE_DATA) + list, set, error)) << error;
        for (const finding& f : lint_findings(set)) EXPECT_NE(f.code, "bad_location") << f.line << " " << f.text;
        for (const server& s : set.servers) {
            const std::string location(s.field(3));
            const char* angle = strchr(location.c_str(), '<');
            if (!angle || location.find('[') != std::string::npos) continue;
            SCOPED_TRACE(location);
            int lat_degrees, lon_degrees;
            double lat_minutes, lon_minutes;
            ASSERT_EQ(sscanf(angle, "<%2d%lf/%3d%lf>", &lat_degrees, &lat_minutes, &lon_degrees, &lon_minutes), 4);
            bool east = angle[strcspn(angle, "/") + 1] == '-';
            float lat = static_cast<float>(lat_degrees + lat_minutes / 60);
            float lon = static_cast<float>(east ? lon_degrees - lon_minutes / 60 : lon_degrees + lon_minutes / 60);
            ASSERT_TRUE(s.placed);
            EXPECT_EQ(static_cast<float>(s.at.lat), lat);
            EXPECT_EQ(static_cast<float>(s.at.lon), lon);
            ++degrees_forms;
        }
    }
    EXPECT_EQ(degrees_forms, 14);
}

TEST(Lint, OneSidedLinksAndTheRecordAfterThe300th) {
    std::string list = "145.01 LONELY-BBS Place [FN42ah]~Q9~\n";
    for (int i = 0; i < 301; ++i) list += "145.01 S" + std::to_string(i) + "-BBS Place [FN42aa]\n";
    std::vector<finding> findings = lint_findings(set_of(list));
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].line, 1);
    EXPECT_EQ(findings[0].code, "one_sided_link");
    EXPECT_FALSE(findings[0].error);
    EXPECT_EQ(findings[1].line, 301);  // the 301st record, reported once
    EXPECT_EQ(findings[1].code, "too_many_records");
    EXPECT_TRUE(findings[1].error);
}

TEST(Lint, DosLineEndsAndCtrlZAreNoFinding) {
    server_set set = set_of("# list\r\n145.01 A-BBS Place [FN42aa]\r\n145.01 B-BBS Place [FN42ab]\r\n\x1a");
    EXPECT_TRUE(lint_findings(set).empty());
    ASSERT_EQ(set.servers.size(), 2u);
    EXPECT_EQ(set.servers[1].field(3), "[FN42ab]");
}

TEST(Lint, ALineOf98CharactersIsWhole) {
    std::string line = "145.01 EDGE-BBS Place [FN42aa]{0/60}";
    line += std::string(98 - line.size(), ' ');
    EXPECT_TRUE(lint_findings(set_of(line + "\n")).empty());
    std::vector<finding> findings = lint_findings(set_of(line + " \n"));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].code, "long_line");
}

}  // namespace
