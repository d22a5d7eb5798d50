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

const std::set<std::string> terrain_keys = {
    "model",           "verdict", "margin_db",         "path_loss_db",      "free_space_db", "clearance",
    "clearance_ratio", "worst",   "clear_height_a_ft", "clear_height_b_ft", "void_samples",  "samples", "itm"};
const std::set<std::string> itm_keys = {"mode",      "reference_attenuation_db", "delta_h_m",
                                        "horizon_a", "horizon_b",                "effective_height_a_m",
                                        "effective_height_b_m", "time_pct",      "confidence_pct"};

// A figure as the answers write it, to two places.
std::string fixed_2(double value) {
    char text[40];
    snprintf(text, sizeof text, "%.2f", value);
    return text;
}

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
    EXPECT_EQ(r.status, 0) << r.err;  // N2 is obstructed, yet it works: no link fails
    json links = parse(r)["links"];
    ASSERT_EQ(links.size(), 2u) << r.out;
    for (const json& l : links) {
        SCOPED_TRACE(l["name"].get<std::string>());
        const json& t = l["terrain"];
        EXPECT_EQ(keys_of(t), terrain_keys);
        EXPECT_EQ(keys_of(t["worst"]), (std::set<std::string>{"lat", "lon", "miles_from_a", "ground_ft", "clearance_ft"}));
        EXPECT_EQ(keys_of(t["itm"]), itm_keys);
        EXPECT_EQ(keys_of(t["itm"]["horizon_a"]), (std::set<std::string>{"miles", "elevation_mrad"}));
        EXPECT_EQ(t["model"], "itm");
        EXPECT_EQ(t["void_samples"], 0);
        EXPECT_EQ(t["itm"]["time_pct"], 50);
        EXPECT_EQ(t["itm"]["confidence_pct"], 50);
        EXPECT_GE(t["path_loss_db"].get<double>(), t["free_space_db"].get<double>());
        EXPECT_NEAR(t["margin_db"].get<double>(), 10 * std::log10(25000.0) - 4 + 117 - t["path_loss_db"].get<double>(),
                    0.011);
        EXPECT_EQ(l["status"], t["verdict"]);
    }
    const json& plain = links[0]["name"] == "N1" ? links[0] : links[1];
    const json& over = links[0]["name"] == "N2" ? links[0] : links[1];
    // Over the plain the two 50 ft antennas, 4.4 miles apart, leave the zone
    // partly clear: marginal, with a strong margin; the plain has no irregularity.
    EXPECT_EQ(plain["terrain"]["clearance"], "marginal");
    EXPECT_EQ(plain["terrain"]["verdict"], "works");
    EXPECT_GE(plain["terrain"]["margin_db"].get<double>(), 10);
    EXPECT_NEAR(plain["terrain"]["itm"]["delta_h_m"].get<double>(), 0, 1);
    EXPECT_NEAR(plain["terrain"]["worst"]["ground_ft"].get<double>(), 200 / 0.3048, 0.1);
    // Over the ridge: its crest at 700 m (2296.6 ft), 6.1225 E, stands in the way. The
    // samples, 3" of arc (0.0013 degree of longitude here) apart, come within 0.00065
    // degree of it, where the ground is at least 700 - 111 * 0.13 = 685.6 m (2249 ft).
    // Both horizons are the crest, 3.6 miles from W1 and 3.8 from E1, some 500 m up.
    const json& t = over["terrain"];
    EXPECT_EQ(t["clearance"], "obstructed");
    EXPECT_NEAR(t["worst"]["ground_ft"].get<double>(), 700 / 0.3048, 48);
    EXPECT_NEAR(-t["worst"]["lon"].get<double>(), 6.1225, 0.002);
    EXPECT_LT(t["clearance_ratio"].get<double>(), -5);
    EXPECT_GT(t["path_loss_db"].get<double>() - t["free_space_db"].get<double>(), 30);
    EXPECT_NEAR(t["itm"]["horizon_a"]["miles"].get<double>(), t["worst"]["miles_from_a"].get<double>(), 0.1);
    EXPECT_NEAR(t["itm"]["horizon_b"]["miles"].get<double>(),
                over["distance_miles"].get<double>() - t["worst"]["miles_from_a"].get<double>(), 0.2);
    EXPECT_NEAR(t["itm"]["horizon_a"]["elevation_mrad"].get<double>(), 1000 * atan(485 / 5800.0), 3);
    EXPECT_GT(t["itm"]["delta_h_m"].get<double>(), 300);
    double margin = t["margin_db"].get<double>();
    EXPECT_EQ(t["verdict"], margin >= 10 ? "works" : margin >= 0 ? "weak" : "fails");

    // A link that fails is a finding: with a receiver of -100 dBm N2 is 17 dB worse.
    run_result deaf = check(dir, "--list ridge.pln --format json links --dem dem/ridge.tif --sensitivity -100");
    EXPECT_EQ(deaf.status, 1) << deaf.err;
    for (const json& l : parse(deaf)["links"])
        EXPECT_EQ(l["terrain"]["verdict"], l["name"] == "N2" ? "fails" : "works");
    // The answers are for the fractions asked: at 90 % of situations the loss is more;
    // the ground, N0 and the climate move it too (plan.ini's keys as the options).
    json sure = parse(check(dir, "--list ridge.pln --format json links --dem dem/ridge.tif --confidence 90"))["links"];
    write_file(dir + "/sea.ini", "JN39au {0/50} neweng.map\nground=sea\nrefractivity=350\nclimate=maritime-temperate-sea\n");
    json sea = parse(check(dir, "--config sea.ini --list ridge.pln --format json links --dem dem/ridge.tif"))["links"];
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sure[i]["terrain"]["itm"]["confidence_pct"], 90);
        EXPECT_GT(sure[i]["terrain"]["path_loss_db"].get<double>(), links[i]["terrain"]["path_loss_db"].get<double>());
        EXPECT_NE(sea[i]["terrain"]["path_loss_db"], links[i]["terrain"]["path_loss_db"]);
    }
    EXPECT_NE(check(dir, "--list ridge.pln links --dem dem/ridge.tif --confidence 90").out.find(
                  "by ITM (Longley-Rice), 50 % of the time, 90 % of situations"),
              std::string::npos);
    // The fade margin decides between works and weak.
    json strict = parse(check(dir, "--list ridge.pln --format json links --dem dem/ridge.tif --fade-margin 60"));
    for (const json& l : strict["links"]) EXPECT_EQ(l["terrain"]["verdict"], "weak");

    // The text and CSV carry the same figures, with the model and its percentages.
    run_result text = check(dir, "--list ridge.pln links --dem dem/ridge.tif");
    EXPECT_NE(text.out.find("LINK  A       B       MILES  VERDICT  MARGIN DB  LOSS DB  CLEARANCE   RATIO  CLEAR-A FT  "
                            "CLEAR-B FT"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("2 links over the terrain by ITM (Longley-Rice), 50 % of the time, 50 % of situations: "
                            "1 work, 1 weak, 0 fail, 0 without terrain, 0 without a position; clearance: 0 clear, "
                            "1 marginal, 1 obstructed"),
              std::string::npos)
        << text.out;
    run_result csv = check(dir, "--list ridge.pln --format csv links --dem dem/ridge.tif");
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "name,a,b,distance_miles,reach_miles,status,model,verdict,margin_db,path_loss_db,free_space_db,clearance,"
              "clearance_ratio,worst_lat,worst_lon,worst_miles_from_a,worst_ground_ft,worst_clearance_ft,"
              "clear_height_a_ft,clear_height_b_ft,void_samples,samples,itm_mode,itm_reference_attenuation_db,"
              "itm_delta_h_m,itm_horizon_a_miles,itm_horizon_a_elevation_mrad,itm_horizon_b_miles,"
              "itm_horizon_b_elevation_mrad,itm_effective_height_a_m,itm_effective_height_b_m,itm_time_pct,"
              "itm_confidence_pct,line");
    EXPECT_NE(csv.out.find(",itm,weak," + fixed_2(margin) + ","), std::string::npos) << csv.out;

    // Bullington's knife edge, as the planner judged before: the same losses to the
    // hundredth of a dB (100.85 and 138.92), no ITM figures.
    json knife = parse(check(dir, "--list ridge.pln --format json links --dem dem/ridge.tif --model bullington"));
    for (const json& l : knife["links"]) {
        const json& k = l["terrain"];
        EXPECT_EQ(k["model"], "bullington");
        EXPECT_TRUE(k["itm"].is_null());
        EXPECT_EQ(k["verdict"], "works");
        EXPECT_NEAR(k["path_loss_db"].get<double>(), l["name"] == "N1" ? 100.85 : 138.92, 0.005);
    }
    // A server placed by degrees and minutes is judged as one placed by its grid
    // square: W1 at its square's centre, 49 51.25 N 6 02.50 E.
    std::string degrees = ridge_list;
    degrees.replace(degrees.find("[JN39au]"), 8, "<4951.25/-00602.50>");
    write_file(dir + "/degrees.pln", degrees);
    json placed = parse(check(dir, "--list degrees.pln --format json links --dem dem/ridge.tif"))["links"];
    ASSERT_EQ(placed.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(placed[i]["terrain"]["verdict"], links[i]["terrain"]["verdict"]);
        EXPECT_NEAR(placed[i]["terrain"]["margin_db"].get<double>(), links[i]["terrain"]["margin_db"].get<double>(), 0.05);
    }
    // plan.ini's model= does the same; the command line wins over it.
    write_file(dir + "/knife.ini", "JN39au {0/50} neweng.map\nmodel=bullington\n");
    EXPECT_EQ(check(dir, "--config knife.ini --list ridge.pln --format json links --dem dem/ridge.tif").out,
              check(dir, "--list ridge.pln --format json links --dem dem/ridge.tif --model bullington").out);
    EXPECT_EQ(check(dir, "--config knife.ini --list ridge.pln --format json links --dem dem/ridge.tif --model itm").out,
              r.out);

    // Without a DEM the answer is the horizon's, as before; --model itm asks the area
    // mode, the paths known by their length over terrain of --delta-h (90 m).
    run_result horizon = check(dir, "--list ridge.pln --format json links");
    EXPECT_EQ(horizon.status, 0) << horizon.err;
    EXPECT_EQ(horizon.out.find("terrain"), std::string::npos);
    auto area = [&](const std::string& extra) {
        return parse(check(dir, "--list ridge.pln --format json links --model itm" + extra))["links"];
    };
    json average = area(""), rough = area(" --delta-h 300");
    for (size_t i = 0; i < 2; ++i) {
        const json& a = average[i]["terrain"];
        EXPECT_EQ(a["model"], "itm");
        EXPECT_TRUE(a["clearance"].is_null());
        EXPECT_EQ(a["samples"], 0);
        EXPECT_EQ(a["itm"]["delta_h_m"], 90);
        EXPECT_EQ(rough[i]["terrain"]["itm"]["delta_h_m"], 300);
        EXPECT_GT(rough[i]["terrain"]["path_loss_db"].get<double>(), a["path_loss_db"].get<double>());
    }
}

TEST(TerrainTool, PlanIniNamesTheDem) {
    std::string dir = ridge_dir("plan", true);
    std::filesystem::copy_file(SAMPLE_DATA "/neweng.map", test_dir() + dir + "/neweng.map");
    run_result from_plan = check(dir, "--list ridge.pln --format json links --png links.png");
    run_result given = check(dir, "--list ridge.pln --format json links --dem dem/ridge.tif");
    EXPECT_EQ(from_plan.status, 0) << from_plan.err;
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
    // The answer names the model and its fractions.
    json answer = parse(check(dir, "--list ridge.pln --format json channel JN39au --dem dem/ridge.tif --confidence 80"));
    EXPECT_EQ(answer["model"], "itm");
    EXPECT_EQ(answer["time_pct"], 50);
    EXPECT_EQ(answer["confidence_pct"], 80);
    EXPECT_NE(check(dir, "--list ridge.pln channel JN39au --dem dem/ridge.tif")
                  .out.find("heard over the terrain by ITM (Longley-Rice), 50 % of the time, 50 % of situations"),
              std::string::npos);
    EXPECT_FALSE(parse(check(dir, "--list ridge.pln --format json channel JN39au")).contains("model"));
    auto horizon = ranking("");
    EXPECT_EQ(horizon["145.01"], (std::vector<std::string>{"W1-BBS", "E1-BBS", "E2-node"}));
}

TEST(TerrainTool, ProfileWithItsPicture) {
    std::string dir = ridge_dir("profile");
    run_result r = check(dir, "--list ridge.pln --format json profile W1-BBS e1-bbs --dem dem/ridge.tif --png p.png");
    EXPECT_EQ(r.status, 0) << r.err;  // obstructed, but it works (weakly)
    json p = parse(r);
    EXPECT_EQ(p["terrain"]["verdict"], "weak");
    EXPECT_EQ(p["terrain"]["clearance"], "obstructed");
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
    EXPECT_EQ(tall["terrain"]["verdict"], "works");
    EXPECT_EQ(tall["terrain"]["clearance"], "clear");
    // A LOCATION in the server list's degrees and minutes is the position as given,
    // as one in decimal degrees is (not the centre of its grid square).
    json decimal = parse(check(dir, "--list ridge.pln --format json profile 49.8512N,6.0123E W2-BBS --dem dem/ridge.tif"));
    json minutes =
        parse(check(dir, "--list ridge.pln --format json profile '<4951.072/-00600.738>' W2-BBS --dem dem/ridge.tif"));
    EXPECT_EQ(decimal["terrain"], minutes["terrain"]);
    EXPECT_NE(decimal["terrain"],
              parse(check(dir, "--list ridge.pln --format json profile JN39au W2-BBS --dem dem/ridge.tif"))["terrain"]);
    // A link that fails is a finding.
    EXPECT_EQ(check(dir, "--list ridge.pln profile W1-BBS E1-BBS --dem dem/ridge.tif --sensitivity -100").status, 1);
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
    // The best place sees both sides: on the crest, clear or marginal to both ends,
    // and both hops work.
    EXPECT_NEAR(-best["lon"].get<double>(), 6.1225, 0.01);
    EXPECT_GT(best["ground_ft"].get<double>(), 600 / 0.3048);
    EXPECT_NE(best["to_a"]["clearance"], "obstructed");
    EXPECT_NE(best["to_b"]["clearance"], "obstructed");
    EXPECT_EQ(best["to_a"]["verdict"], "works");
    EXPECT_EQ(best["to_b"]["verdict"], "works");
    // Ranked by the weaker hop's margin, then by the stronger's.
    const json& places = relay["relays"];
    auto hops = [&](size_t i) {
        double a = places[i]["to_a"]["margin_db"].get<double>(), b = places[i]["to_b"]["margin_db"].get<double>();
        return std::pair<double, double>{std::min(a, b), std::max(a, b)};
    };
    for (size_t i = 1; i < places.size(); ++i) EXPECT_GE(hops(i - 1), hops(i)) << i;
    // Places at least a mile apart.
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
    write_file(dir + "/time.ini", "JN39au {0/50} neweng.map\ntime=95\n");
    write_file(dir + "/n0.ini", "JN39au {0/50} neweng.map\nrefractivity=520\n");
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
        {"links --dem dem/ridge.tif --time 90",
         "--time 90: the answers are for 50 % of the time only: the model has no curves"},
        {"links --dem dem/ridge.tif --config time.ini", "time=95 in time.ini: the answers are for 50 % of the time"},
        {"links --dem dem/ridge.tif --config n0.ini", "bad value \"520\" for refractivity= in n0.ini"},
        {"links --dem dem/ridge.tif --n0 520", "bad value \"520\" for --n0"},
        {"links --dem dem/ridge.tif --ground mud", "bad value \"mud\" for --ground"},
        {"links --dem dem/ridge.tif --model egli", "bad value \"egli\" for --model"},
        {"links --dem dem/ridge.tif --confidence 100", "bad value \"100\" for --confidence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        expect_mistake(check(dir, "--list ridge.pln " + c.arguments), c.message);
    }
}
