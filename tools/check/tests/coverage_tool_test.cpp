// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check coverage as a user runs it: its fields, the places of the map
// behind and in front of a ridge, a channel whose two servers on either side of a
// hill collide over a town, and the picture, KML and GeoTIFF read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "dem_fixture.h"
#include "json_answer.h"
#include "fixture.h"
#include "geo/distance.h"
#include "radio/itm.h"
#include "radio/units.h"

namespace {

using json = nlohmann::json;

// The pixels of a PNG as 0xRRGGBBAA, by libpng; none when it cannot be read.
std::vector<uint32_t> rgba_pixels(const std::string& bytes, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> raw(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(raw[4 * i]) << 24 | raw[4 * i + 1] << 16 | raw[4 * i + 2] << 8 | raw[4 * i + 3];
    return pixels;
}

const double cell = 3.0 / 3600;
const double metres_per_degree = earth_radius_m * M_PI / 180;

// Everything here stands near 0.05 N 10 W, where a metre east is a metre east: x
// and y are metres east and north of that point.
const double origin_lat = 0.05, origin_east = -10.0;

// A figure as the forms write it, two decimals.
std::string fixed_text(double value) {
    char text[40];
    snprintf(text, sizeof text, "%.2f", value);
    return text;
}

double east_of(double x) { return origin_east + x / metres_per_degree; }
double north_of(double y) { return origin_lat + y / metres_per_degree; }

// A DEM of 3" cells from 10.2 to 9.8 W and -0.1 to 0.2 N, heights of x and y.
void write_ground(const std::string& path, const std::function<double(double, double)>& height) {
    write_dem(path, {-10.2, 0.2, cell, 480, 360, [=](int column, int row) {
                         double x = (-10.2 + (column + 0.5) * cell - origin_east) * metres_per_degree;
                         double y = (0.2 - (row + 0.5) * cell - origin_lat) * metres_per_degree;
                         return height(x, y);
                     }});
}

// A map of the area with the places given (name, x, y), and plan.ini naming it and
// the DEM; its server list is test.lst.
void write_plan(const std::string& dir, const std::vector<std::tuple<std::string, double, double>>& places) {
    std::string map = "0.2\n10.2\n2000\n0.05\n10.0\n20\n0\ntest\n0,0\n11 ,\n100,100\n600,100\n0,-1\nplaces\n";
    char line[120];
    for (const auto& [name, x, y] : places) {
        snprintf(line, sizeof line, "%s,%.6f,%.6f,16\n", name.c_str(), north_of(y), -east_of(x));
        map += line;
    }
    write_file(dir + "/test.map", map);
    write_file(dir + "/plan.ini", "0.05 10.0 {0/50} test.map\ndem=ground.tif\n");
}

// A server record at x, y: <DDMM.MM/DDDMM.MM>, west of Greenwich.
// A figure as the answers write it, to one place.
std::string fixed_1(double value) {
    char text[40];
    snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string record(const std::string& channel, const std::string& alias, double x, double y, int height_ft) {
    double lat = north_of(y), lon = -east_of(x);
    char text[160];
    snprintf(text, sizeof text, "%s %s Place <%02d%05.2f/%03d%05.2f>{0/%d}\n", channel.c_str(), alias.c_str(),
             static_cast<int>(lat), (lat - static_cast<int>(lat)) * 60, static_cast<int>(lon),
             (lon - static_cast<int>(lon)) * 60, height_ft);
    return text;
}

// The ridge: a plateau 60 m high from 3 to 3.5 km east of the site, as in the sweep's
// test; the site's antenna 400 ft, flat Earth (k 100): the shadow runs from 3.5 to
// 6.37 km east. Front stands 2 km east, in full view; Behind 4.5 km east, in the
// shadow; Far, 40 km off, outside the radius.
std::string ridge_dir(const std::string& dir) {
    write_ground(dir + "/ground.tif", [](double x, double) { return x >= 3000 && x <= 3500 ? 60.0 : 0.0; });
    write_plan(dir, {{"Front", 2000, 300}, {"Behind", 4500, -200}, {"Far", 0, 40000}});
    write_file(dir + "/test.lst", record("145.05", "SITE-BBS", 0, 0, 400));
    return dir;
}

}  // namespace

TEST(CoverageTool, ASiteBehindAndInFrontOfTheRidge) {
    std::string dir = ridge_dir("cov-ridge");
    run_result r = check(dir, "--format json --k 100 coverage SITE-BBS --radius 5");
    EXPECT_EQ(r.status, 0) << r.err;
    json answer = parse(r);
    EXPECT_EQ(keys_of(answer), (std::set<std::string>{"site", "radius_miles", "model", "time_pct", "confidence_pct",
                                                       "cells", "area_sq_miles", "heard_sq_miles", "places"}));
    EXPECT_EQ(answer["model"], "itm");
    EXPECT_EQ(answer["time_pct"], 50);
    EXPECT_EQ(answer["confidence_pct"], 50);
    EXPECT_EQ(keys_of(answer["site"]), (std::set<std::string>{"alias", "lat", "lon", "ground_ft", "height_ft"}));
    EXPECT_EQ(answer["site"]["alias"], "SITE-BBS");
    EXPECT_EQ(answer["site"]["height_ft"], 400);
    EXPECT_NEAR(answer["site"]["ground_ft"].get<double>(), 0, 1e-9);
    EXPECT_EQ(answer["radius_miles"], 5.0);
    // The cells of the disc of 5 miles at 3" (92.7 m) each way, and their area.
    double disc = M_PI * 5 * 5, per_cell = std::pow(cell * earth_radius_miles * M_PI / 180, 2);
    EXPECT_NEAR(answer["cells"].get<double>(), disc / per_cell, disc / per_cell * 0.01);
    const json& area = answer["area_sq_miles"];
    EXPECT_NEAR(area["clear"].get<double>() + area["marginal"].get<double>() + area["obstructed"].get<double>(), disc,
                disc * 0.01);
    EXPECT_NEAR(area["works"].get<double>() + area["weak"].get<double>() + area["fails"].get<double>(), disc,
                disc * 0.01);
    // 25 W from 400 ft over 5 miles: the link works nearly everywhere, even in the shadow.
    EXPECT_GT(area["works"].get<double>(), disc * 0.95);
    // Heard is where the margin is 0 dB or more: where the link works or is weak.
    EXPECT_NEAR(answer["heard_sq_miles"].get<double>(), area["works"].get<double>() + area["weak"].get<double>(), 0.03);
    // The shadow: the band from 3.5 to 6.37 km east across the disc of 8.05 km, the
    // integral of 2 sqrt(8.05^2 - x^2) over it: 36.0 km2, 13.9 sq miles; its ends
    // may move by a step of the DEM inwards (the ground falls from the plateau's last
    // cell centre to the plain's first, and the sample that binds lies up to a step
    // short of the edge), which takes up to 0.9 sq miles.
    EXPECT_NEAR(area["obstructed"].get<double>(), 13.9 - 0.45, 0.45);
    const json& places = answer["places"];
    ASSERT_EQ(places.size(), 2u) << r.out;
    EXPECT_EQ(places[0]["name"], "Front");
    EXPECT_NE(places[0]["clearance"], "obstructed");
    EXPECT_EQ(places[1]["name"], "Behind");
    EXPECT_EQ(places[1]["clearance"], "obstructed");
    for (const json& p : places) EXPECT_EQ(p["verdict"], p["margin_db"].get<double>() >= 10 ? "works" : "weak");
    EXPECT_GT(places[0]["margin_db"].get<double>(), places[1]["margin_db"].get<double>() + 10);
    for (const json& p : places)
        EXPECT_EQ(keys_of(p), (std::set<std::string>{"name", "lat", "lon", "verdict", "margin_db", "clearance"}));
    EXPECT_NEAR(places[1]["lon"].get<double>(), -east_of(4500), 1e-4);

    // The text and the CSV carry the same figures.
    run_result text = check(dir, "--k 100 coverage SITE-BBS --radius 5");
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("obstructed " + std::to_string(area["obstructed"].get<double>()).substr(0, 4)), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Behind"), std::string::npos) << text.out;
    run_result csv = check(dir, "--format csv --k 100 coverage SITE-BBS --radius 5");
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "row,alias,lat,lon,ground_ft,height_ft,radius_miles,cells,works_sq_miles,weak_sq_miles,fails_sq_miles,"
              "clear_sq_miles,marginal_sq_miles,obstructed_sq_miles,name,verdict,margin_db,clearance,server,b,"
              "area_sq_miles,places,model,time_pct,confidence_pct,heard_sq_miles");
    EXPECT_NE(csv.out.find("\nplace,,0.0482,9.9595,,,,,,,,,,,Behind," + places[1]["verdict"].get<std::string>() + "," +
                           fixed_1(places[1]["margin_db"].get<double>()) + ",obstructed,"),
              std::string::npos)
        << csv.out;
    EXPECT_NE(csv.out.find(",itm,50,50," + fixed_text(answer["heard_sq_miles"].get<double>()) + "\n"), std::string::npos)
        << csv.out;
    EXPECT_NE(text.out.find("heard (a margin of 0 dB or more) over " + fixed_text(answer["heard_sq_miles"].get<double>()) +
                            " sq miles"),
              std::string::npos)
        << text.out;

    // Bullington's knife edge: no fractions of time and situations.
    json knife = parse(check(dir, "--format json --k 100 coverage SITE-BBS --radius 5 --model bullington"));
    EXPECT_EQ(knife["model"], "bullington");
    EXPECT_TRUE(knife["time_pct"].is_null());
    EXPECT_NEAR(knife["area_sq_miles"]["obstructed"].get<double>(), area["obstructed"].get<double>(), 1e-9);
}

TEST(CoverageTool, TheDefaultRadiusIsTheBudgetsReachWithinTheDem) {
    std::string dir = ridge_dir("cov-radius");
    // The default budget carries 400 ft past the DEM's far corner: the radius reaches
    // that corner, (0.2 N or 0.1 S, 10.2 or 9.8 W), and holds every cell of the DEM.
    run_result r = check(dir, "--format json --k 100 coverage SITE-BBS");
    ASSERT_EQ(r.status, 0) << r.err;
    json answer = parse(r);
    lat_lon site{answer["site"]["lat"].get<double>(), answer["site"]["lon"].get<double>()};
    double corner = 0;
    for (double lat : {0.2, -0.1})
        for (double lon : {10.2, 9.8}) corner = std::max(corner, great_circle_miles(site, {lat, lon}));
    EXPECT_NEAR(answer["radius_miles"].get<double>(), corner, 0.006);
    // (a few cells at the corners, whose paths run along the DEM's very edge, have no terrain)
    EXPECT_NEAR(answer["cells"].get<double>(), 480 * 360, 480 * 360 * 0.001);

    // A budget of 0.1 W to a receiver of -90 dBm runs out sooner: where the median loss
    // of the Longley-Rice area mode (average terrain) leaves no margin, on steps of 1 %.
    run_result weak = check(dir, "--format json --k 100 --power 0.1 --sensitivity -90 coverage SITE-BBS");
    ASSERT_EQ(weak.status, 0) << weak.err;
    double radius = parse(weak)["radius_miles"].get<double>();
    EXPECT_LT(radius, corner);
    EXPECT_GT(radius, 1);
    auto margin_at = [](double miles) {
        itm_area_path path;
        path.distance_m = miles * metres_per_mile;
        path.antenna_m[0] = 400 * metres_per_foot;
        path.antenna_m[1] = 30 * metres_per_foot;
        itm_radio radio;
        radio.frequency_mhz = 145.05;
        double loss = itm_area(path, radio, {itm_broadcast, 50, 50, 50}).loss_db;
        return 10 * std::log10(0.1 * 1000) - 2 * 2 - loss + 90;  // 0 dBi, 2 dB of cable each end
    };
    EXPECT_GE(margin_at(radius * 0.999), 0) << radius;
    EXPECT_LT(margin_at(radius * 1.011), 0) << radius;
}

TEST(CoverageTool, ThePlacesOfTheMapListsMapsCountOnce) {
    // A second map in the map list holds a place of its own and one of the first map's.
    std::string dir = ridge_dir("cov-list");
    write_file(dir + "/near.map", "0.2\n10.2\n2000\n0.05\n10.0\n5\n0\nnear\n0,0\n11 ,\n100,100\n0,-1\nplaces\n"
                                  "Listed,0.0545,10.0090,4\nFront,0.052698,9.982014,4\n");
    write_file(dir + "/maplist.usa", "* maps\ntest.map,0.05,10.0,20\nnear.map,0.05,10.0,5\n");
    run_result r = check(dir, "--format json --k 100 coverage SITE-BBS --radius 5");
    EXPECT_EQ(r.status, 0) << r.err;
    json answer = parse(r);
    std::multiset<std::string> names;
    for (const json& p : answer["places"]) names.insert(p["name"].get<std::string>());
    EXPECT_EQ(names, (std::multiset<std::string>{"Front", "Behind", "Listed"})) << r.out;
}

TEST(CoverageTool, ALargeAreaIsJudgedOnACoarserGridAndSaysSo) {
    // 150 miles at 3" would be 5,216 by 5,216 cells, 27.2 million: every second cell
    // each way, 6" apart, over the same DEM, which holds the cells of 0.4 by 0.3 degree.
    std::string dir = ridge_dir("cov-large");
    run_result r = check(dir, "--format json --k 100 coverage SITE-BBS --radius 150");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("every 2nd cell each way is judged, 6.0\" apart"), std::string::npos) << r.err;
    json answer = parse(r);
    EXPECT_EQ(answer["radius_miles"], 150.0);
    EXPECT_EQ(answer["cells"], 480 * 360 / 4);
}

TEST(CoverageTool, BadUsageAndSitesOffTheDem) {
    // In the directory of the ridge, or in one below it without plan.ini.
    std::string dir = ridge_dir("cov-bad");
    std::filesystem::create_directories(test_dir() + dir + "/bare");
    struct {
        const char* where;
        const char* arguments;
        const char* message;
    } cases[] = {
        {"", "coverage", "coverage needs a SITE"},
        {"", "coverage SITE-BBS --channel 145.05", "not both"},
        {"", "coverage SITE-BBS --radius 0", "bad value \"0\" for --radius"},
        {"", "coverage SITE-BBS --rx-height 1.5", "bad value \"1.5\" for --rx-height"},
        {"", "links --kml x.kml", "belong to coverage"},
        {"", "coverage 10.0,10.0", "lies outside every DEM"},
        {"", "coverage NOSUCH", "neither an alias"},
        {"", "coverage --channel 145.61", "no server"},
        {"", "--config none.ini coverage SITE-BBS", "cannot read the configuration"},
        {"", "coverage SITE-BBS --radius 1 --png no/such/dir/x.png", "cannot write the picture no/such/dir/x.png"},
        {"", "coverage SITE-BBS --radius 1 --geotiff no/such/dir/x.tif", "cannot write the GeoTIFF no/such/dir/x.tif"},
        {"", "coverage SITE-BBS --radius 1 --kml no/such/dir/x.kml", "cannot write the overlay no/such/dir/x-overlay.png"},
        {"", "coverage SITE-BBS --radius 1 --kmz no/such/dir/x.kmz", "cannot write the KMZ no/such/dir/x.kmz"},
        {"/bare", "--list ../test.lst coverage SITE-BBS", "coverage needs a DEM"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.arguments);
        run_result r = check(dir + c.where, c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(CoverageTool, TwoServersOnEitherSideOfAHillCollideOverTheTown) {
    // A hill 300 m high, 500 m wide, from 2 km south to 2 km north, between A 6 km
    // west and B 6 km east, both on 145.01 with 100 ft antennas: at 5 W and a
    // receiver of -80 dBm the hill takes some 37 dB of the 16 dB that 12 km of free
    // space leave them, so they do not hear each other; the town 4 km north of the
    // hill hears both, as does the plain north and south of the hill. N, on the
    // neighbour channel 145.02, stands far to the north.
    std::string dir = "cov-channel";
    write_ground(dir + "/ground.tif",
                 [](double x, double y) { return std::fabs(x) <= 250 && std::fabs(y) <= 2000 ? 300.0 : 0.0; });
    write_plan(dir, {{"Town", 0, 4000}, {"West", -9000, 0}});
    write_file(dir + "/test.lst", record("145.01", "A-BBS", -6000, 0, 100) + record("145.01", "B-BBS", 6000, 0, 100) +
                                      record("145.02", "N-BBS", 0, 9000, 50));
    const std::string budget = "--k 100 --power 5 --sensitivity -80 ";
    run_result r = check(dir, "--format json " + budget + "coverage --channel 145.01 --radius 6 --png channel.png");
    EXPECT_EQ(r.status, 1) << r.err;  // a collision area
    json answer = parse(r);
    EXPECT_EQ(keys_of(answer),
              (std::set<std::string>{"radius_miles", "model", "time_pct", "confidence_pct", "cells", "area_sq_miles",
                                     "heard_sq_miles", "places", "servers", "collisions"}));
    const json& servers = answer["servers"];
    ASSERT_EQ(servers.size(), 3u) << r.out;
    EXPECT_EQ(servers[0]["alias"], "A-BBS");
    EXPECT_EQ(servers[0]["relation"], "same");
    EXPECT_EQ(servers[1]["alias"], "B-BBS");
    EXPECT_EQ(servers[2]["alias"], "N-BBS");
    EXPECT_EQ(servers[2]["relation"], "neighbour");
    // Heard on the channel is where its best own server is heard: the areas they serve.
    EXPECT_NEAR(answer["heard_sq_miles"].get<double>(),
                servers[0]["served_sq_miles"].get<double>() + servers[1]["served_sq_miles"].get<double>(), 0.02);
    EXPECT_LT(answer["heard_sq_miles"].get<double>(), servers[0]["heard_sq_miles"].get<double>() +
                                                          servers[1]["heard_sq_miles"].get<double>());
    const json& collisions = answer["collisions"];
    ASSERT_EQ(collisions.size(), 1u) << r.out;
    EXPECT_EQ(collisions[0]["a"], "A-BBS");
    EXPECT_EQ(collisions[0]["b"], "B-BBS");
    EXPECT_GT(collisions[0]["area_sq_miles"].get<double>(), 1);
    ASSERT_EQ(collisions[0]["places"].size(), 1u) << r.out;
    EXPECT_EQ(collisions[0]["places"][0]["name"], "Town");
    EXPECT_GE(collisions[0]["places"][0]["margin_a_db"].get<double>(), 0);
    EXPECT_GE(collisions[0]["places"][0]["margin_b_db"].get<double>(), 0);
    // The town is served by one of the two; West, beside A, by A.
    const json& places = answer["places"];
    ASSERT_EQ(places.size(), 2u) << r.out;
    EXPECT_EQ(places[0]["name"], "West");
    EXPECT_EQ(places[0]["server"], "A-BBS");
    EXPECT_EQ(places[1]["name"], "Town");

    // Without the hill they hear each other: no collision, exit status 0.
    write_ground(dir + "/ground.tif", [](double, double) { return 0.0; });
    run_result flat = check(dir, "--format json " + budget + "coverage --channel 145.01 --radius 6");
    EXPECT_EQ(flat.status, 0) << flat.err;
    EXPECT_TRUE(parse(flat)["collisions"].empty()) << flat.out;
}

TEST(CoverageTool, ThePictureTheKmlAndTheGeotiffReadBack) {
    std::string dir = ridge_dir("cov-files");
    run_result r = check(dir, "--format json --k 100 coverage SITE-BBS --radius 5 --png cover.png --kml cover.kml "
                              "--kmz cover.kmz --geotiff cover.tif");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string where = test_dir() + dir + "/";
    std::string png = slurp(where + "cover.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");

    // The KML: its ground overlay is the cells' own picture beside it and its legend a
    // screen overlay; GDAL's reader finds the site and the places as placemarks, each
    // with its style.
    std::string kml = slurp(where + "cover.kml");
    EXPECT_NE(kml.find("<kml xmlns=\"http://www.opengis.net/kml/2.2\">"), std::string::npos);
    EXPECT_NE(kml.find("<GroundOverlay>\n<name>Coverage of SITE-BBS"), std::string::npos) << kml;
    EXPECT_NE(kml.find("<href>cover-overlay.png</href>"), std::string::npos) << kml;
    EXPECT_NE(kml.find("<ScreenOverlay>\n<name>Legend</name>\n<Icon><href>cover-legend.png</href>"), std::string::npos)
        << kml;
    EXPECT_EQ(kml.find("<color>a0ffffff</color>"), std::string::npos) << kml;  // no dimmed picture of the map
    auto number = [&](const std::string& tag) {
        size_t at = kml.find("<" + tag + ">");
        return at == std::string::npos ? NAN : std::stod(kml.substr(at + tag.size() + 2));
    };
    double radius_degrees = 5 * 1609.344 / metres_per_degree;
    EXPECT_GT(number("north"), origin_lat + radius_degrees);
    EXPECT_LT(number("south"), origin_lat - radius_degrees);
    EXPECT_GT(number("east"), origin_east + radius_degrees);
    EXPECT_LT(number("west"), origin_east - radius_degrees);
    std::string placemarks = where + "placemarks.txt";
    ASSERT_EQ(std::system(("ogrinfo -ro -al -q '" + where + "cover.kml' >'" + placemarks + "' 2>&1").c_str()), 0);
    std::string listed = slurp(placemarks);
    for (const char* name : {"Name (String) = SITE-BBS", "Name (String) = Front", "Name (String) = Behind",
                             "POINT Z (-9.959531 0.048201 0)", "icon (String) = cover-overlay.png",
                             "Style = @kind-BBS"})
        EXPECT_NE(listed.find(name), std::string::npos) << name << "\n" << listed;
    // Each place in the style of its verdict.
    for (const json& place : parse(r)["places"]) {
        std::string styled = "Name (String) = " + place["name"].get<std::string>() + "\n";
        size_t at = listed.find(styled);
        ASSERT_NE(at, std::string::npos) << styled;
        size_t style = listed.find("Style = @", at);
        ASSERT_NE(style, std::string::npos);
        EXPECT_EQ(listed.substr(style, listed.find('\n', style) - style),
                  "Style = @verdict-" + place["verdict"].get<std::string>());
    }
    EXPECT_EQ(listed.find("Far"), std::string::npos);
    std::string legend = slurp(where + "cover-legend.png");
    ASSERT_GT(legend.size(), 24u);
    EXPECT_EQ(legend.substr(1, 3), "PNG");

    // The KMZ: the same document and its pictures in one archive, read through GDAL's
    // /vsizip/.
    std::string archived = where + "archived.txt";
    ASSERT_EQ(std::system(("(ogrinfo -ro -al -q '/vsizip/" + where + "cover.kmz/doc.kml' && gdalinfo '/vsizip/" + where +
                           "cover.kmz/files/overlay.png' && gdalinfo '/vsizip/" + where + "cover.kmz/files/legend.png') >'" +
                           archived + "' 2>&1")
                              .c_str()),
              0)
        << slurp(archived);
    std::string in_archive = slurp(archived);
    for (const char* name : {"Name (String) = SITE-BBS", "Name (String) = Behind", "icon (String) = files/overlay.png",
                             "Driver: PNG/Portable Network Graphics"})
        EXPECT_NE(in_archive.find(name), std::string::npos) << name << "\n" << in_archive;

    // The GeoTIFF: three float bands on the DEM's 3" grid over the disc, NaN outside it.
    GDALAllRegister();
    GDALDatasetH tif = GDALOpen((where + "cover.tif").c_str(), GA_ReadOnly);
    ASSERT_NE(tif, nullptr);
    EXPECT_EQ(GDALGetRasterCount(tif), 3);
    double t[6];
    ASSERT_EQ(GDALGetGeoTransform(tif, t), CE_None);
    EXPECT_NEAR(t[1], cell, 1e-12);
    EXPECT_NEAR(t[5], -cell, 1e-12);
    // On the DEM's lattice: corners a whole number of cells from the DEM's own.
    EXPECT_NEAR(std::remainder((t[0] - -10.2) / cell, 1.0), 0, 1e-6);
    EXPECT_NEAR(std::remainder((t[3] - 0.2) / cell, 1.0), 0, 1e-6);
    int columns = GDALGetRasterXSize(tif), rows = GDALGetRasterYSize(tif);
    EXPECT_NEAR(columns * cell, 2 * radius_degrees, 3 * cell);
    EXPECT_NEAR(rows * cell, 2 * radius_degrees, 3 * cell);
    EXPECT_NE(std::string(GDALGetMetadataItem(tif, "SITE", nullptr)).find("SITE-BBS"), std::string::npos);
    EXPECT_STREQ(GDALGetMetadataItem(tif, "HEIGHT_FT", nullptr), "400");
    EXPECT_STREQ(GDALGetMetadataItem(tif, "FREQUENCY_MHZ", nullptr), "145.0500");
    EXPECT_STREQ(GDALGetMetadataItem(tif, "K", nullptr), "100.0000");
    EXPECT_STREQ(GDALGetMetadataItem(tif, "SENSITIVITY_DBM", nullptr), "-117.00");
    std::vector<float> bands[3];
    for (int b = 0; b < 3; ++b) {
        GDALRasterBandH band = GDALGetRasterBand(tif, b + 1);
        EXPECT_EQ(GDALGetRasterDataType(band), GDT_Float32);
        int has = 0;
        EXPECT_TRUE(std::isnan(GDALGetRasterNoDataValue(band, &has)));
        EXPECT_TRUE(has);
        bands[b].resize(static_cast<size_t>(columns) * rows);
        ASSERT_EQ(GDALRasterIO(band, GF_Read, 0, 0, columns, rows, bands[b].data(), columns, rows, GDT_Float32, 0, 0),
                  CE_None);
    }
    GDALClose(tif);
    size_t judged = 0, corners = 0;
    for (size_t i = 0; i < bands[0].size(); ++i) {
        bool has = !std::isnan(bands[1][i]);
        judged += has;
        EXPECT_EQ(has, !std::isnan(bands[2][i]));
        if (has) {
            EXPECT_NEAR(bands[2][i], 10 * std::log10(25000.0) - 4 + 117 - bands[1][i], 1e-3);
        }
    }
    for (size_t i : {size_t{0}, static_cast<size_t>(columns) - 1, bands[0].size() - 1}) corners += std::isnan(bands[1][i]);
    EXPECT_EQ(corners, 3u);  // outside the radius
    EXPECT_EQ(judged, parse(r)["cells"].get<size_t>());

    // The overlay is the GeoTIFF's grid: the same box, a pixel a cell, transparent
    // exactly where the GeoTIFF has no figures; each cell in its band of the margin
    // (20 dB or more green, 10 to 20 cyan, 0 to 10 yellow, below 0 red), light in sight
    // and dark beyond the line of sight: the ridge's shadow, whose cells make the
    // obstructed area.
    EXPECT_NEAR(number("west"), t[0], 1e-6);
    EXPECT_NEAR(number("north"), t[3], 1e-6);
    EXPECT_NEAR(number("east"), t[0] + columns * t[1], 1e-6);
    EXPECT_NEAR(number("south"), t[3] + rows * t[5], 1e-6);
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = rgba_pixels(slurp(where + "cover-overlay.png"), width, height);
    ASSERT_EQ(width, columns);
    ASSERT_EQ(height, rows);
    const struct {
        double from_db;
        uint32_t light, dark;
    } colours[] = {{20, 0x55FF55, 0x00AA00}, {10, 0x55FFFF, 0x00AAAA}, {0, 0xFFFF55, 0xAA5500}, {-1e9, 0xFF5555, 0xAA0000}};
    size_t dark = 0, painted = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t rgb = pixels[i] >> 8, alpha = pixels[i] & 0xFF;
        EXPECT_EQ(alpha != 0, !std::isnan(bands[1][i])) << i;
        if (!alpha) continue;
        bool obstructed = bands[0][i] < 0;
        size_t band = 0;
        while (bands[2][i] < colours[band].from_db) ++band;
        EXPECT_EQ(rgb, obstructed ? colours[band].dark : colours[band].light) << i << ": " << bands[2][i] << " dB";
        dark += obstructed;
        ++painted;
    }
    EXPECT_EQ(painted, judged);
    double per_cell = std::pow(cell * earth_radius_miles * M_PI / 180, 2);
    EXPECT_NEAR(dark * per_cell, parse(r)["area_sq_miles"]["obstructed"].get<double>(), 0.01);

    // Warped into Web Mercator: each pixel holds the figures of the cell nearest its
    // centre, NaN where there is none.
    run_result web = check(dir, "--k 100 coverage SITE-BBS --radius 5 --geotiff web.tif --geotiff-crs EPSG:3857");
    ASSERT_EQ(web.status, 0) << web.err;
    GDALDatasetH mercator = GDALOpen((where + "web.tif").c_str(), GA_ReadOnly);
    ASSERT_NE(mercator, nullptr);
    EXPECT_NE(std::string(GDALGetProjectionRef(mercator)).find("Pseudo-Mercator"), std::string::npos);
    EXPECT_EQ(GDALGetRasterCount(mercator), 3);
    EXPECT_STREQ(GDALGetMetadataItem(mercator, "HEIGHT_FT", nullptr), "400");
    double m[6];
    ASSERT_EQ(GDALGetGeoTransform(mercator, m), CE_None);
    int mw = GDALGetRasterXSize(mercator), mh = GDALGetRasterYSize(mercator);
    std::vector<float> margin(static_cast<size_t>(mw) * mh);
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(mercator, 3), GF_Read, 0, 0, mw, mh, margin.data(), mw, mh, GDT_Float32, 0, 0),
              CE_None);
    GDALClose(mercator);
    const double a = 6378137;
    size_t compared = 0;
    for (int y = 0; y < mh; y += 7)
        for (int x = 0; x < mw; x += 7) {
            double mx = m[0] + (x + 0.5) * m[1], my = m[3] + (y + 0.5) * m[5];
            double lon = mx / a * 180 / M_PI, lat = std::atan(std::sinh(my / a)) * 180 / M_PI;
            double fc = (lon - t[0]) / t[1], fr = (lat - t[3]) / t[5];
            // Away from the cells' edges, where the nearest cell is plain.
            if (std::fabs(fc - std::floor(fc) - 0.5) > 0.45 || std::fabs(fr - std::floor(fr) - 0.5) > 0.45) continue;
            int c = static_cast<int>(std::floor(fc)), rr = static_cast<int>(std::floor(fr));
            float expected = c >= 0 && c < columns && rr >= 0 && rr < rows ? bands[2][static_cast<size_t>(rr) * columns + c] : NAN;
            float got = margin[static_cast<size_t>(y) * mw + x];
            EXPECT_EQ(std::isnan(got), std::isnan(expected)) << x << "," << y;
            if (!std::isnan(expected)) {
                EXPECT_FLOAT_EQ(got, expected) << x << "," << y;
            }
            ++compared;
        }
    EXPECT_GT(compared, 500u);
}

TEST(CoverageTool, AKmlNeedsNoConfiguration) {
    // No plan.ini: the KML holds the cells and the site; there are no map places.
    std::string dir = ridge_dir("cov-bare");
    std::filesystem::create_directories(test_dir() + dir + "/bare");
    run_result r = check(dir + "/bare", "--list ../test.lst --k 100 coverage SITE-BBS --dem ../ground.tif --radius 2 "
                                        "--kml x.kml --kmz x.kmz");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string where = test_dir() + dir + "/bare/";
    std::string kml = slurp(where + "x.kml");
    EXPECT_NE(kml.find("<name>SITE-BBS</name>"), std::string::npos) << kml;
    EXPECT_GT(slurp(where + "x-overlay.png").size(), 24u);
    EXPECT_GT(slurp(where + "x.kmz").size(), 24u);

    // Nor a server list, for a LOCATION: the KML has the site alone; an alias needs one.
    run_result located = check(dir + "/bare", "--k 100 coverage 0.05,10.0 --dem ../ground.tif --radius 2 --kmz y.kmz");
    EXPECT_EQ(located.status, 0) << located.err;
    EXPECT_GT(slurp(where + "y.kmz").size(), 24u);
    run_result alias = check(dir + "/bare", "--k 100 coverage SITE-BBS --dem ../ground.tif --radius 2 --kmz z.kmz");
    EXPECT_EQ(alias.status, 2);
    EXPECT_NE(alias.err.find("cannot read the server list twometer.pln"), std::string::npos) << alias.err;
}
