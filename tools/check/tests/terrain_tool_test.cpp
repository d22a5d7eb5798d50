// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check over a DEM as a user runs it: the fields of links, clashes,
// channel, profile and relay, their pictures, plan.ini's dem= line and the exit
// statuses, on a synthetic ridge east of Greenwich.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <set>

#include "dem_fixture.h"
#include "fixture.h"
#include "json_answer.h"

namespace {

using json = nlohmann::json;

// A north-south ridge 500 m over a plain at 200 m, along 6.1225 E (the centres of a
// column of cells), from 5.85 to 6.35 E and 49.7 to 50 N in cells of 0.005 degree.
synthetic_dem ridge() {
    return {5.85, 50.0, 0.005, 100, 60, [](int column, int) {
                double lon = 5.85 + (column + 0.5) * 0.005;
                return 200 + 500 * std::exp(-std::pow((lon - 6.1225) / 0.01, 2));
            }};
}

// W1 and W2 west of the ridge, E1 and E2 east of it (grid square centres):
// W1 6.0417 E 49.8542 N, W2 5.9583 E 49.8125 N, E1 6.2083 E 49.8542 N, E2 6.2917 E
// 49.7708 N. Link N1 joins W1 and W2 over the plain, N2 W1 and E1 over the ridge.
const char* const ridge_list =
    "145.01 W1-BBS West [JN39au]~N1,N2~\n"
    "145.05 W2-BBS Plain [JN29xt]~N1~\n"
    "145.01 E1-BBS East [JN39cu]~N2~\n"
    "145.02 E2-node Far [JN39ds]\n";

// A directory with the list and the DEM; plan.ini when asked for, with dem=.
std::string ridge_dir(const std::string& name, bool plan = false) {
    write_file(name + "/ridge.pln", ridge_list);
    write_dem(name + "/dem/ridge.tif", ridge());
    if (plan) write_file(name + "/plan.ini", "JN39au {0/50} neweng.map\ndem=dem/ridge.tif\n");
    return name;
}

const std::set<std::string> terrain_keys = {"verdict",           "clearance_ratio", "worst",     "free_space_db",
                                            "diffraction_db",    "path_loss_db",    "margin_db", "clear_height_a_ft",
                                            "clear_height_b_ft", "void_samples",    "samples"};

// Width and height of a PNG, from its header.
std::pair<int, int> png_size(const std::string& png) {
    auto at = [&](size_t i) {
        return (static_cast<unsigned char>(png[i]) << 24) | (static_cast<unsigned char>(png[i + 1]) << 16) |
               (static_cast<unsigned char>(png[i + 2]) << 8) | static_cast<unsigned char>(png[i + 3]);
    };
    return png.size() > 24 ? std::pair<int, int>{at(16), at(20)} : std::pair<int, int>{0, 0};
}

}  // namespace

TEST(TerrainTool, LinksOverTheRidge) {
    std::string dir = ridge_dir("links");
    run_result r = check(dir, "--list ridge.pln --format json links --dem dem/ridge.tif");
    EXPECT_EQ(r.status, 1) << r.err;  // N2 is obstructed
    json links = parse(r)["links"];
    ASSERT_EQ(links.size(), 2u) << r.out;
    for (const json& l : links) {
        SCOPED_TRACE(l["name"].get<std::string>());
        EXPECT_EQ(keys_of(l["terrain"]), terrain_keys);
        EXPECT_EQ(keys_of(l["terrain"]["worst"]),
                  (std::set<std::string>{"lat", "lon", "miles_from_a", "ground_ft", "clearance_ft"}));
        EXPECT_EQ(l["terrain"]["void_samples"], 0);
        const json& t = l["terrain"];
        EXPECT_NEAR(t["path_loss_db"].get<double>(),
                    t["free_space_db"].get<double>() + t["diffraction_db"].get<double>(), 0.011);
        EXPECT_NEAR(t["margin_db"].get<double>(), 10 * std::log10(25000.0) - 4 + 117 - t["path_loss_db"].get<double>(),
                    0.011);
    }
    const json& plain = links[0]["name"] == "N1" ? links[0] : links[1];
    const json& over = links[0]["name"] == "N2" ? links[0] : links[1];
    // Over the plain the two 50 ft antennas, 4.4 miles apart, leave the zone
    // partly clear: marginal, with a strong margin.
    EXPECT_EQ(plain["terrain"]["verdict"], "marginal");
    EXPECT_EQ(plain["status"], "ok");
    EXPECT_NEAR(plain["terrain"]["worst"]["ground_ft"].get<double>(), 200 / 0.3048, 0.1);
    // Over the ridge: its crest at 700 m (2296.6 ft), 6.1225 E, stands in the way. The
    // samples, 3" of arc (0.0013 degree of longitude here) apart, come within 0.00065
    // degree of it, where the ground is at least 700 - 111 * 0.13 = 685.6 m (2249 ft).
    EXPECT_EQ(over["terrain"]["verdict"], "obstructed");
    EXPECT_EQ(over["status"], "obstructed");
    EXPECT_NEAR(over["terrain"]["worst"]["ground_ft"].get<double>(), 700 / 0.3048, 48);
    EXPECT_NEAR(-over["terrain"]["worst"]["lon"].get<double>(), 6.1225, 0.002);
    EXPECT_LT(over["terrain"]["clearance_ratio"].get<double>(), -5);
    EXPECT_GT(over["terrain"]["diffraction_db"].get<double>(), 30);

    // The text and CSV carry the same verdicts; the CSV every JSON figure.
    run_result text = check(dir, "--list ridge.pln links --dem dem/ridge.tif");
    EXPECT_NE(text.out.find("obstructed"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("2 links over the terrain: 0 clear, 1 marginal, 1 obstructed"), std::string::npos)
        << text.out;
    run_result csv = check(dir, "--list ridge.pln --format csv links --dem dem/ridge.tif");
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "name,a,b,distance_miles,reach_miles,status,verdict,clearance_ratio,worst_lat,worst_lon,"
              "worst_miles_from_a,worst_ground_ft,worst_clearance_ft,free_space_db,diffraction_db,path_loss_db,"
              "margin_db,clear_height_a_ft,clear_height_b_ft,void_samples,samples,line");

    // Without a DEM the answer is the horizon's, as before.
    run_result horizon = check(dir, "--list ridge.pln --format json links");
    EXPECT_EQ(horizon.status, 0) << horizon.err;
    EXPECT_EQ(horizon.out.find("terrain"), std::string::npos);
}

TEST(TerrainTool, PlanIniNamesTheDem) {
    std::string dir = ridge_dir("plan", true);
    std::filesystem::copy_file(SAMPLE_DATA "/neweng.map", test_dir() + dir + "/neweng.map");
    run_result from_plan = check(dir, "--list ridge.pln --format json links --png links.png");
    run_result given = check(dir, "--list ridge.pln --format json links --dem dem/ridge.tif");
    EXPECT_EQ(from_plan.status, 1) << from_plan.err;
    EXPECT_EQ(from_plan.out, given.out);
    EXPECT_EQ(png_size(slurp(test_dir() + dir + "/links.png")), (std::pair<int, int>{640, 480}));
    // --dem takes the place of plan.ini's DEMs: here one that does not cover the list.
    synthetic_dem elsewhere = ridge();
    elsewhere.north = 10;
    write_dem(dir + "/other.tif", elsewhere);
    json other = parse(check(dir, "--list ridge.pln --format json links --dem other.tif"));
    EXPECT_EQ(other["links"][0]["terrain"]["verdict"], "no_terrain");
    EXPECT_EQ(other["links"][0]["terrain"]["uncovered"]["miles_from_a"], 0);
}

TEST(TerrainTool, LintComparesTheListedElevationWithTheDem) {
    // W1 stands on the plain at 200 m (656 ft): listed at 650 ft it is right, at
    // 900 ft it is 244 ft off; an elevation of 0 is none given.
    struct {
        const char* elevation;
        bool warned;
    } cases[] = {{"650", false}, {"900", true}, {"0", false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.elevation);
        std::string dir = ridge_dir(std::string("lint-") + c.elevation);
        write_file(dir + "/ridge.pln", std::string("145.01 W1-BBS West [JN39au]{") + c.elevation + "/50}\n");
        run_result r = check(dir, "--list ridge.pln --format csv lint --dem dem/ridge.tif");
        EXPECT_EQ(r.status, 0) << r.err;  // a warning
        bool warned = r.out.find("elevation_differs") != std::string::npos;
        EXPECT_EQ(warned, c.warned) << r.out;
        if (warned) {
            EXPECT_NE(r.out.find("the elevation 900 ft differs from the DEM's 656 ft"), std::string::npos) << r.out;
        }
    }
}

TEST(TerrainTool, ClashesOnlyWhereTheyHearEachOther) {
    std::string dir = ridge_dir("clashes");
    auto pairs = [&](const std::string& budget) {
        run_result r = check(dir, "--list ridge.pln --format json clashes --dem dem/ridge.tif " + budget);
        std::set<std::string> found;
        json answer = parse(r);
        for (const json& c : answer["clashes"]) {
            found.insert(c["a"].get<std::string>() + "-" + c["b"].get<std::string>());
            EXPECT_GE(c["terrain"]["margin_db"].get<double>(), 0);
            EXPECT_EQ(keys_of(c["terrain"]), terrain_keys);
        }
        EXPECT_EQ(r.status, found.empty() ? 0 : 1);
        return found;
    };
    // By the horizons all three pairs on 145.01 and 145.02 reach each other, and by
    // the default budget they still hear each other over the ridge (diffraction
    // costs some 40 dB of the 157). With a receiver of -90 dBm only E1 and E2, on
    // the same side, do.
    EXPECT_EQ(pairs(""), (std::set<std::string>{"W1-BBS-E1-BBS", "W1-BBS-E2-node", "E1-BBS-E2-node"}));
    EXPECT_EQ(pairs("--sensitivity -90"), (std::set<std::string>{"E1-BBS-E2-node"}));
    EXPECT_EQ(pairs("--sensitivity -90 --power 0.001"), std::set<std::string>{});
}

TEST(TerrainTool, ChannelRanksByWhatIsHeard) {
    std::string dir = ridge_dir("channel");
    // A new server beside W1: with a receiver of -90 dBm it hears W1 on 145.01, but
    // not E1 or E2 behind the ridge; by the horizons it reaches all of them.
    auto ranking = [&](const std::string& extra) {
        json r = parse(check(dir, "--list ridge.pln --format json channel JN39au " + extra));
        std::map<std::string, std::vector<std::string>> heard;
        for (const json& c : r["ranking"]) heard[c["channel"]] = c["servers"].get<std::vector<std::string>>();
        return heard;
    };
    auto over = ranking("--dem dem/ridge.tif --sensitivity -90");
    EXPECT_EQ(over["145.01"], std::vector<std::string>{"W1-BBS"});
    auto horizon = ranking("");
    EXPECT_EQ(horizon["145.01"], (std::vector<std::string>{"W1-BBS", "E1-BBS", "E2-node"}));
}

TEST(TerrainTool, ProfileWithItsPicture) {
    std::string dir = ridge_dir("profile");
    run_result r = check(dir, "--list ridge.pln --format json profile W1-BBS e1-bbs --dem dem/ridge.tif --png p.png");
    EXPECT_EQ(r.status, 1) << r.err;  // obstructed
    json p = parse(r);
    EXPECT_EQ(p["a"], "W1-BBS");
    EXPECT_EQ(p["b"], "E1-BBS");
    EXPECT_EQ(keys_of(p["terrain"]), terrain_keys);
    const json& points = p["points"];
    ASSERT_EQ(static_cast<int>(points.size()), p["terrain"]["samples"].get<int>());
    for (const char* key : {"miles", "ground_ft", "los_ft", "fresnel_ft"}) EXPECT_TRUE(points[0].contains(key)) << key;
    EXPECT_EQ(points[0]["miles"], 0);
    EXPECT_NEAR(points.back()["miles"].get<double>(), p["distance_miles"].get<double>(), 0.006);
    // The crest is the highest point of the profile, near the worst.
    double highest = 0;
    for (const json& point : points) highest = std::max(highest, point["ground_ft"].get<double>());
    EXPECT_NEAR(highest, 700 / 0.3048, 48);
    auto [width, height] = png_size(slurp(test_dir() + dir + "/p.png"));
    EXPECT_GE(width, 800);
    EXPECT_GE(height, 400);
    // The CSV is one table: the link's row, then a row for each point.
    run_result csv = check(dir, "--list ridge.pln --format csv profile W1-BBS E1-BBS --dem dem/ridge.tif");
    EXPECT_EQ(csv.out.substr(0, 4), "row,");
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 2 + static_cast<long>(points.size()));
    EXPECT_NE(csv.out.find("\nlink,W1-BBS,E1-BBS,"), std::string::npos);

    // Heights on the command line, and LOCATIONs for ends.
    json tall = parse(check(dir,
                            "--list ridge.pln --format json profile 49.85N,6.0E 49.85N,6.25E --dem dem/ridge.tif "
                            "--height-a 3000 --height-b 3000"));
    EXPECT_EQ(tall["height_a_ft"], 3000);
    EXPECT_EQ(tall["terrain"]["verdict"], "clear");
    EXPECT_EQ(tall["terrain"]["clear_height_a_ft"].is_number(), true);

    // Between two LOCATIONs the server list is not read: this directory has none of
    // the name the program would load (twometer.pln), and an alias still needs it.
    run_result located = check(dir, "--format json profile 49.85N,6.0E 49.85N,6.25E --dem dem/ridge.tif");
    EXPECT_NE(located.status, 2) << located.err;
    EXPECT_EQ(parse(located)["a"], "49.85N,6.0E");
    run_result alias = check(dir, "profile W1-BBS 49.85N,6.25E --dem dem/ridge.tif");
    EXPECT_EQ(alias.status, 2);
    EXPECT_NE(alias.err.find("cannot read the server list twometer.pln"), std::string::npos) << alias.err;
}

TEST(TerrainTool, RelayOnTheRidge) {
    std::string dir = ridge_dir("relay", true);
    std::filesystem::copy_file(SAMPLE_DATA "/neweng.map", test_dir() + dir + "/neweng.map");
    // The grid stands at the DEM's spacing, 0.005 degree (556 m), from W1, so its
    // nearest point to the crest is 0.001 degree (74 m) off it: a relay of 200 ft
    // there sees over it both ways.
    run_result r = check(dir, "--list ridge.pln --format json relay W1-BBS E1-BBS --dem dem/ridge.tif --count 3 "
                              "--height 200 --png r.png");
    ASSERT_EQ(r.status, 0) << r.err;
    json relay = parse(r);
    EXPECT_EQ(relay["height_ft"], 200);
    EXPECT_EQ(relay["grid_m"], 556);
    ASSERT_EQ(relay["relays"].size(), 3u) << r.out;
    const json& best = relay["relays"][0];
    for (const char* key : {"lat", "lon", "grid", "ground_ft", "to_a", "to_b"}) EXPECT_TRUE(best.contains(key)) << key;
    EXPECT_EQ(keys_of(best["to_a"]), terrain_keys);
    // The best place sees both sides: on the crest, clear or marginal to both ends.
    EXPECT_NEAR(-best["lon"].get<double>(), 6.1225, 0.01);
    EXPECT_GT(best["ground_ft"].get<double>(), 600 / 0.3048);
    EXPECT_NE(best["to_a"]["verdict"], "obstructed");
    EXPECT_NE(best["to_b"]["verdict"], "obstructed");
    // Places at least a mile apart.
    const json& places = relay["relays"];
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j) {
            double dlat = (places[i]["lat"].get<double>() - places[j]["lat"].get<double>()) * 69.09;
            double dlon =
                (places[i]["lon"].get<double>() - places[j]["lon"].get<double>()) * 69.09 * cos(49.85 * M_PI / 180);
            EXPECT_GE(std::hypot(dlat, dlon), 0.99);
        }
    std::string png = slurp(test_dir() + dir + "/r.png");
    EXPECT_EQ(png.substr(1, 3), "PNG");

    // Without a DEM the horizons decide.
    json horizon = parse(check(ridge_dir("relay-horizon"), "--list ridge.pln --format json relay W1-BBS E1-BBS"));
    ASSERT_FALSE(horizon["relays"].empty());
    EXPECT_EQ(horizon["relays"][0]["to_a"]["status"], "ok");
}

TEST(TerrainTool, ARelaysProgressIsShownOnATerminalOnly) {
    std::string dir = ridge_dir("progress");
    const std::string relay = "--list ridge.pln --format json relay W1-BBS E1-BBS --dem dem/ridge.tif";
    // script(1) gives the run a terminal for its standard error (the answer goes to a file).
    run_result terminal = run_in(dir, "script -qec \"'" CHECK "' " + relay + " >answer.json\" /dev/null");
    ASSERT_EQ(terminal.status, 0) << terminal.err;
    EXPECT_NE(terminal.out.find("\rJudging "), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find(" places for a relay 100%\rJudging "), std::string::npos) << terminal.out;
    EXPECT_NE(terminal.out.find(" places for a relay done\r\n"), std::string::npos) << terminal.out;
    EXPECT_EQ(terminal.out.find("101%"), std::string::npos) << terminal.out;
    run_result piped = check(dir, relay);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err.find("Judging"), std::string::npos) << piped.err;
    EXPECT_EQ(slurp(test_dir() + dir + "/answer.json"), piped.out);
}

TEST(TerrainTool, GdalIsLoadedOnlyForADem) {
    // The program does not link GDAL (its hundred libraries take 23 ms to start):
    // it loads it when it opens a DEM, as the answers above show it does.
    run_result r = check("ldd", "--version && ldd '" CHECK "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("libc.so"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("libgdal"), std::string::npos) << r.out;
}

TEST(TerrainTool, MistakesAndBadInputAreStatus2) {
    std::string dir = ridge_dir("bad");
    write_file(dir + "/notes.txt", "not a raster\n");
    struct {
        std::string arguments, message;
    } cases[] = {
        {"profile W1-BBS E1-BBS", "profile needs a DEM"},
        {"profile W1-BBS --dem dem/ridge.tif", "needs two sites A and B"},
        {"profile W1-BBS NOBODY --dem dem/ridge.tif", "\"NOBODY\" is neither an alias"},
        {"profile W1-BBS 40.0N,6.0E --dem dem/ridge.tif", "lies outside every DEM"},
        {"links --dem notes.txt", "notes.txt is not a raster"},
        {"links --dem nowhere/", "nowhere/: no such file or directory"},
        {"links --dem dem/ridge.tif --k 0", "bad value \"0\" for --k"},
        {"links --dem dem/ridge.tif --power lots", "bad value \"lots\" for --power"},
        {"links --dem", "--dem needs a value"},
        {"links --dem dem/ridge.tif --count 3", "--count belongs to relay"},
        {"channel 40.0N,6.0E --dem dem/ridge.tif", "lies outside every DEM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        run_result r = check(dir, "--list ridge.pln " + c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}
