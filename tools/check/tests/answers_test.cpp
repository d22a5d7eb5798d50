// SPDX-License-Identifier: GPL-3.0-or-later
// Clashes, links and the channel ranking on small lists with known distances.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "answers/channel_ranking.h"
#include "answers/clashes.h"
#include "answers/links.h"
#include "answers/pairs.h"
#include "core/state.h"
#include "core/text.h"
#include "fixture.h"
#include "forms/output.h"
#include "geo/distance.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "program/startup.h"
#include "servers/symbols.h"

namespace {

// Positions along the meridian 71 W: a minute of latitude is 3958.8 * pi / 10800
// = 1.1516 miles. Two 50 ft antennas reach 20 miles: 17.367 minutes.
std::string at_minutes(double minutes) {
    char text[40];
    snprintf(text, sizeof text, "<42%05.2f/07100.00>", minutes);
    return text;
}

TEST(GreatCircle, KnownDistancesAndLongitudesEastOfGreenwich) {
    EXPECT_NEAR(great_circle_miles({0, 0}, {0, 90}), M_PI / 2 * 3958.8, 1e-6);
    EXPECT_NEAR(great_circle_miles({0, 179}, {0, -179}), 2 * M_PI / 180 * 3958.8, 1e-6);
    EXPECT_NEAR(great_circle_miles({51.5, 0.1}, {51.5, 360.1}), 0, 1e-9);
    EXPECT_NEAR(great_circle_miles({90, 0}, {-90, 0}), M_PI * 3958.8, 1e-6);
}

TEST(Clashes, ReachAndChannelRelation) {
    struct clash_case {
        const char* channel_b;
        double minutes;  // B's distance north of A
        bool clash;
        channel_relation relation;
    } cases[] = {
        {"145.01", 17.30, true, relation_same},        // 19.92 miles: just inside
        {"145.01", 17.45, false, relation_same},       // 20.10 miles: just outside
        {"145.02", 17.30, true, relation_neighbour},   // the alternate channel beside it
        {"145.00", 10.00, true, relation_neighbour},
        {"145.03", 1.00, false, relation_none},        // 20 kHz away: no clash however close
        {"145.010", 5.00, true, relation_same},        // the same channel written longer
    };
    for (const clash_case& c : cases) {
        SCOPED_TRACE(std::string(c.channel_b) + " at " + std::to_string(c.minutes));
        server_set set = set_of("145.01 A-BBS Here " + at_minutes(0) + "\n" + c.channel_b + " B-BBS There " +
                                at_minutes(c.minutes) + "\n");
        clash_report report = find_clashes(set);
        ASSERT_EQ(report.clashes.size(), c.clash ? 1u : 0u);
        if (!c.clash) continue;
        EXPECT_EQ(report.clashes[0].relation, c.relation);
        EXPECT_NEAR(report.clashes[0].distance_miles, c.minutes * 1.15155, 0.01);
        EXPECT_NEAR(report.clashes[0].reach_miles, 20, 1e-9);
    }
}

TEST(Clashes, AntennaHeightsWidenTheReachAndPairsComeOnceInListOrder) {
    // 200 ft gives a 20-mile horizon: with 50 ft beside it 30 miles, 26.05 minutes.
    server_set set = set_of("145.01 C-BBS Far " + at_minutes(40) + "\n" + "145.01 A-BBS Here " + at_minutes(0) +
                            "{0/200}\n" + "145.01 B-BBS There " + at_minutes(26) + "\n" + "# a comment\n" +
                            "145.01 D-BBS NoPosition unk\n");
    clash_report report = find_clashes(set);
    ASSERT_EQ(report.clashes.size(), 2u);
    EXPECT_EQ(set.servers[report.clashes[0].a].alias(), "C-BBS");
    EXPECT_EQ(set.servers[report.clashes[0].b].alias(), "B-BBS");
    EXPECT_EQ(set.servers[report.clashes[1].a].alias(), "A-BBS");
    EXPECT_EQ(set.servers[report.clashes[1].b].alias(), "B-BBS");
    EXPECT_NEAR(report.clashes[1].reach_miles, 30, 1e-9);
    ASSERT_EQ(report.channels.size(), 1u);
    EXPECT_EQ(report.channels[0].servers, 3);  // the one without a position takes part in nothing
    EXPECT_EQ(report.channels[0].clashing_pairs, 2);
}

TEST(Clashes, TheGridFindsWhatComparingAllPairsFinds) {
    // A few hundred servers scattered over New England, some with tall antennas.
    std::string list;
    unsigned seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 10000; };
    for (int i = 0; i < 400; ++i) {
        char line[80];
        snprintf(line, sizeof line, "145.%02u S%d-BBS P <%02u%02u.00/%03u%02u.00>{0/%u}\n", 1 + next() % 3, i,
                 41 + next() % 4, next() % 60, 69 + next() % 4, next() % 60, 20 + next() % 400);
        list += line;
    }
    server_set set = set_of(list);
    size_t expected = 0;
    for (size_t i = 0; i < set.servers.size(); ++i)
        for (size_t j = i + 1; j < set.servers.size(); ++j) {
            const server& a = set.servers[i];
            const server& b = set.servers[j];
            if (relation_of(a.channel_hz, b.channel_hz) != relation_none &&
                great_circle_miles(a.at, b.at) <= a.radius_miles + b.radius_miles)
                ++expected;
        }
    EXPECT_GT(expected, 50u);
    EXPECT_EQ(find_clashes(set).clashes.size(), expected);
}

TEST(Clashes, ThousandsOfServersGiveThePairsOfAllPairsInTheirOrder) {
    // Servers in three crowds (New England, over the antimeridian, by the North Pole)
    // on five channels side by side, antennas from none to the tallest a record
    // holds, so that every class of radius, both neighbours and several blocks of the
    // threaded search take part.
    use_plan(program_plan());
    server_set set;
    unsigned seed = 11;
    auto next = [&](unsigned n) { return seed = seed * 1103515245u + 12345u, (seed >> 8) % n; };
    const lat_lon crowds[] = {{43, 71}, {-17, 179.5}, {88.5, 20}};
    const int heights[] = {0, 1, 50, 50, 50, 50, 80, 200, 900, 3000, 32767};
    for (int i = 0; i < 3000; ++i) {
        server s;
        s.placed = i % 50 != 0;  // a few without a position take part in nothing
        lat_lon c = crowds[next(3)];
        s.at = {std::min(90.0, c.lat + (next(4000) - 2000) / 1000.0), c.lon + (next(8000) - 4000) / 1000.0};
        s.height_ft = heights[next(11)];
        s.radius_miles = radio_horizon(s.height_ft);
        s.channel_hz = 145010000 + 10000 * static_cast<long>(next(5));
        s.alias_field = "S" + std::to_string(i);
        set.servers.push_back(s);
    }
    struct pair_found {
        size_t a, b;
        double miles;
        bool operator==(const pair_found&) const = default;
    };
    std::vector<pair_found> expected;
    std::map<long, int> expected_counts;
    for (size_t i = 0; i < set.servers.size(); ++i)
        for (size_t j = i + 1; j < set.servers.size(); ++j) {
            const server& a = set.servers[i];
            const server& b = set.servers[j];
            if (!a.placed || !b.placed || relation_of(a.channel_hz, b.channel_hz) == relation_none) continue;
            double d = great_circle_miles(a.at, b.at);
            if (!within_reach(d, a.radius_miles, b.radius_miles)) continue;
            expected.push_back({i, j, d});
            ++expected_counts[a.channel_hz];
            if (b.channel_hz != a.channel_hz) ++expected_counts[b.channel_hz];
        }
    ASSERT_GT(expected.size(), 20000u);
    clash_report report = find_clashes(set);
    std::vector<pair_found> got;
    for (const clash& c : report.clashes) got.push_back({c.a, c.b, c.distance_miles});
    EXPECT_TRUE(got == expected) << got.size() << " pairs found, " << expected.size() << " by all pairs";
    ASSERT_EQ(report.channels.size(), 5u);
    for (const channel_count& c : report.channels) {
        SCOPED_TRACE(c.channel_hz);
        EXPECT_EQ(c.clashing_pairs, expected_counts[c.channel_hz]);
    }
}

TEST(Clashes, AnotherPlanWith12AndAHalfKilohertzChannels) {
    channel_plan plan;
    std::string error;
    ASSERT_TRUE(read_channel_plan(write_file("region1.txt", "# Region 1\n144.8000\n144.8125\n\n144.8250  # last\n"),
                                  12500, plan, error))
        << error;
    ASSERT_EQ(plan.channels_hz.size(), 3u);
    use_plan(plan);
    server_set set;
    ASSERT_TRUE(read_server_set(write_file("region1.pln", "144.8125 A-BBS Here " + at_minutes(0) + "\n" +
                                                              "144.825 B-BBS There " + at_minutes(1) + "\n" +
                                                              "144.8375 C-BBS Beyond " + at_minutes(2) + "\n"),
                                set, error));
    EXPECT_EQ(channel_text(set.servers[0].channel_hz), "144.8125");
    EXPECT_EQ(channel_text(set.servers[1].channel_hz), "144.825");
    clash_report report = find_clashes(set);
    ASSERT_EQ(report.clashes.size(), 2u);  // A and B, B and C: 12.5 kHz apart; A and C are 25
    EXPECT_EQ(report.clashes[0].relation, relation_neighbour);
    EXPECT_EQ(set.servers[report.clashes[1].a].alias(), "B-BBS");
    ASSERT_EQ(set.findings.size(), 1u);
    EXPECT_EQ(set.findings[0].code, "channel_outside_plan");
    EXPECT_EQ(set.findings[0].line, 3);
    use_plan(program_plan());
}

TEST(Clashes, ANumberBeyondAnyFrequencyIsNoChannelNeverAnOverflow) {
    // Their count of 10 kHz steps overflowed a long (found by the fuzz targets under
    // the undefined-behaviour sanitizer).
    use_plan(program_plan());
    for (const char* field : {"1e300", "-1e300", "99999999999999999999", "nan", "inf", "1e16"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(channel_hz_of(field), 0);
    }
    EXPECT_EQ(channel_hz_of("145.01"), 145010000);
}

TEST(Links, EntriesMatchAsTheLinkPlotMatchesThem) {
    struct link_case {
        const char* a;
        const char* b;
        bool linked;
    } cases[] = {
        {"F1", "F1", true},
        {"F1", "F10", false},       // whole entries, not beginnings
        {"R12", "R12x", true},      // "R" and two characters find the longer entries they begin
        {"R1", "R1x", false},       // the rule wants exactly three characters
        {"R12x", "R12", true},      // the shorter entry finds the longer one from the other side
        {"A23456789012345x", "A23456789012345", true},  // 15 characters count
        {"f1", "F1", false},
    };
    for (const link_case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        server_set set = set_of("145.01 A-BBS Here [FN42aa]~" + std::string(c.a) + "~\n145.01 B-BBS There [FN42ab]~" +
                                c.b + "~\n");
        link_report report = find_links(set);
        EXPECT_EQ(report.links.size(), c.linked ? 1u : 0u);
        EXPECT_EQ(report.one_sided.size(), c.linked ? 0u : 2u);
    }
}

TEST(Links, StatusByReachAndPosition) {
    server_set set = set_of(
        "145.01 A-BBS Here [FN42aa]~N1,N2,N3,N4~\n"
        "145.01 B-BBS Near [FN42ab]~N1~\n"    // 2.5 minutes of latitude away
        "145.01 C-BBS Far [FN44aa]~N2~\n"     // two degrees north
        "145.01 D-BBS Degrees <4200.00/07100.00>~N3~\n"  // the link plot places grid squares only
        "145.01 E-BBS Alone [FN42ac]~N5~\n");
    link_report report = find_links(set);
    ASSERT_EQ(report.links.size(), 3u);
    EXPECT_EQ(report.links[0].name, "N1");
    EXPECT_EQ(report.links[0].status, link_ok);
    EXPECT_EQ(report.links[1].name, "N2");
    EXPECT_EQ(report.links[1].status, link_out_of_reach);
    EXPECT_NEAR(report.links[1].distance_miles, 2 * M_PI / 180 * 3958.8, 0.01);
    EXPECT_EQ(report.links[2].status, link_no_position);
    // The planner judges every placed server, degrees as well: D is 49 miles from A.
    link_report any = find_links(set, true);
    ASSERT_EQ(any.links.size(), 3u);
    EXPECT_EQ(any.links[2].status, link_out_of_reach);
    EXPECT_NEAR(any.links[2].distance_miles, 49.4, 0.5);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(any.links[i].status, report.links[i].status);
    ASSERT_EQ(report.one_sided.size(), 2u);
    EXPECT_EQ(report.one_sided[0].name, "N4");
    EXPECT_EQ(set.servers[report.one_sided[1].server].line, 5);
}

TEST(ChannelRanking, AFreeChannelNearTheLocationRanksFirst) {
    // Servers on every channel of the plan but 145.66 to 145.68, all at the location;
    // 145.67 is the only channel free on itself and its neighbours.
    std::string list;
    for (long hz : program_plan().channels_hz) {
        if (hz >= 145660000 && hz <= 145680000) continue;
        list += channel_text(hz) + " S" + std::to_string(hz / 10000) + "-BBS Here " + at_minutes(0) + "\n";
    }
    list += "145.67 FAR-BBS Away " + at_minutes(40) + "\n";  // 46 miles: out of reach
    server_set set = set_of(list);
    std::vector<channel_rank> ranking = rank_channels(set, set.servers[0].at, 50);
    ASSERT_EQ(ranking.size(), 46u);  // never APRS or MIR/SAREX
    for (const channel_rank& r : ranking) EXPECT_FALSE(is_reserved_channel(r.channel_hz));
    EXPECT_EQ(channel_text(ranking[0].channel_hz), "145.67");
    EXPECT_EQ(ranking[0].score, 0);
    EXPECT_EQ(ranking[0].same_in_reach + ranking[0].neighbour_in_reach, 0);
    EXPECT_EQ(channel_text(ranking[1].channel_hz), "145.66");
    EXPECT_EQ(ranking[1].same_in_reach, 0);
    EXPECT_EQ(ranking[1].neighbour_in_reach, 1);
    EXPECT_EQ(ranking[1].score, neighbour_weight);
    bool seen_same = false;
    for (const channel_rank& r : ranking) {
        if (r.same_in_reach) seen_same = true;
        if (seen_same) {
            EXPECT_GT(r.same_in_reach, 0) << channel_text(r.channel_hz);
        }
        EXPECT_EQ(r.score, same_weight * r.same_in_reach + neighbour_weight * r.neighbour_in_reach);
    }
}

// A server's position in the degrees-and-minutes form, west positive.
std::string degrees_minutes(double lat, double lon) {
    char text[40];
    snprintf(text, sizeof text, "<%02d%05.2f/%03d%05.2f>", static_cast<int>(lat), (lat - static_cast<int>(lat)) * 60,
             static_cast<int>(lon), (lon - static_cast<int>(lon)) * 60);
    return text;
}

// The viewer's coverage circle of the server alone on the screen: the last pixel of
// colour 14 met coming from the far end of its centre's row (east, or west for
// from_west) or column (north), in screen pixels. -1 when there is none.
int circle_edge(const server& s, bool along_row, bool from_far_end) {
    clear_screen(0);
    for (int f = 0; f < 4; ++f) copy_text(state.server_table[f], std::string(s.field(f)).c_str());
    draw_server(0, s.joined.c_str());
    state.work_lat = static_cast<float>(s.at.lat);
    state.work_lon = static_cast<float>(s.at.lon);
    view_point at = work_position_on_screen();
    int cx = at.x + state.screen_maxx / 2, cy = at.y + state.screen_maxy / 2;
    int length = along_row ? screen_width : screen_height;
    for (int i = 0; i < length; ++i) {
        int v = from_far_end ? length - 1 - i : i;
        if ((along_row ? screen.pixels[cy][v] : screen.pixels[v][cx]) == 14) return v;
    }
    return -1;
}

}  // namespace

TEST(Reach, TheViewersCoverageCirclesMeetWhereThePlannersReachEnds) {
    // Two 50 ft antennas reach 20 miles. The viewer draws each horizon as the true
    // circle of 10 miles at its latitude, so their circles meet at 19 miles apart and
    // part at 21, east-west as north-south, wherever they stand.
    ASSERT_TRUE(set_graphics_mode());
    measure_screen();
    place_start_view();
    struct {
        double lat;
        bool east;  // B east of A, or north of it
        double miles;
    } cases[] = {{47, true, 19},  {47, true, 21},  {47, false, 19},    {47, false, 21}, {60, true, 19},
                 {60, true, 21},  {33.9, true, 19},  {33.9, true, 21}, {0, true, 19},   {0, false, 21}};
    const double miles_per_degree = 3958.8 * M_PI / 180;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lat) + (c.east ? " east " : " north ") + std::to_string(c.miles));
        double b_lat = c.east ? c.lat : c.lat + c.miles / miles_per_degree;
        double b_lon = c.east ? 71 - c.miles / (miles_per_degree * std::cos(c.lat * M_PI / 180)) : 71;
        server_set set = set_of("145.01 node A " + degrees_minutes(c.lat, 71) + "\n145.01 node B " +
                                degrees_minutes(b_lat, b_lon) + "\n");
        ASSERT_EQ(set.servers.size(), 2u);
        const server& a = set.servers[0];
        const server& b = set.servers[1];
        bool reach = great_circle_miles(a.at, b.at) <= a.radius_miles + b.radius_miles;
        EXPECT_EQ(reach, c.miles < 20);

        // 200 pixels a degree, A at the screen centre
        state = program_state();
        measure_screen();
        place_start_view();
        state.map_scale = 200;
        state.map_ref_lat = static_cast<float>(a.at.lat + state.pan_y / 200.0);
        state.map_ref_lon = static_cast<float>(a.at.lon + state.pan_x / 200.0);
        state.coverage_circles_on = 1;
        int a_far = circle_edge(a, c.east, c.east);   // A's east edge, or its north edge
        int b_near = circle_edge(b, c.east, !c.east);  // B's west edge, or its south edge
        ASSERT_GE(a_far, 0);
        ASSERT_GE(b_near, 0);
        bool meet = c.east ? b_near <= a_far : b_near >= a_far;
        EXPECT_EQ(meet, reach) << "A's edge " << a_far << ", B's " << b_near;
    }
}

// A table's columns line up by the characters a terminal shows: a UTF-8 place name
// (converted from the map) counts its characters, a text of the list in code page 437
// its bytes.
TEST(Tables, ColumnsLineUpByCharacters) {
    struct {
        std::string cell;
        size_t columns;
    } cases[] = {{"Merl", 4}, {"B\xC3\xA9reldange", 10}, {"Esch-sur-S\xC3\xBBre", 13}, {"\xE2\x82\xAC", 1},
                 {"Caf\x82", 4}, {"\xC3", 1}, {"\xC3(", 2}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(text_columns(c.cell), c.columns);
    }
    std::string table;
    std::vector<size_t> widths;
    std::vector<std::vector<std::string>> rows = {{"B\xC3\xA9reldange", "x"}, {"Bertrange", "y"}};
    for (const auto& row : rows) measure_row(widths, row);
    for (const auto& row : rows) append_row(table, widths, row);
    EXPECT_EQ(table, "B\xC3\xA9reldange  x\nBertrange   y\n");
}
