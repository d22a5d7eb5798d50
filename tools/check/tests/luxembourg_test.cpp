// SPDX-License-Identifier: GPL-3.0-or-later
// The Luxembourg example over a real DEM: the 30" elevation raster of Luxembourg that
// Debian's r-cran-terra ships (ex/elev.tif), taken at test time into the build tree.
// Every link of the example is walked again here, by the test's own simple profile:
// the raster read whole, points on the great circle, bilinear heights, the bulge,
// the first Fresnel zone and the Bullington edge; the Irregular Terrain Model over the
// same profile.
#include <gdal.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "fixture.h"
#include "run_check.h"
#include "terra_dem.h"

namespace {

using json = nlohmann::json;

struct raster {
    double transform[6];
    int width, height;
    std::vector<float> cells;
    float nodata;
};

raster read_raster(const std::string& path) {
    GDALAllRegister();
    raster r{};
    GDALDatasetH d = GDALOpen(path.c_str(), GA_ReadOnly);
    EXPECT_NE(d, nullptr);
    GDALGetGeoTransform(d, r.transform);
    r.width = GDALGetRasterXSize(d);
    r.height = GDALGetRasterYSize(d);
    r.cells.resize(static_cast<size_t>(r.width) * r.height);
    GDALRasterBandH band = GDALGetRasterBand(d, 1);
    r.nodata = static_cast<float>(GDALGetRasterNoDataValue(band, nullptr));
    EXPECT_EQ(
        GDALRasterIO(band, GF_Read, 0, 0, r.width, r.height, r.cells.data(), r.width, r.height, GDT_Float32, 0, 0),
        CE_None);
    GDALClose(d);
    return r;
}

// Bilinear height at degrees east and north, between cell centres; NaN on a void.
double height_at(const raster& r, double lon, double lat) {
    double fx = (lon - r.transform[0]) / r.transform[1] - 0.5, fy = (lat - r.transform[3]) / r.transform[5] - 0.5;
    int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
    double tx = fx - x, ty = fy - y;
    double sum = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int cx = std::clamp(x + i, 0, r.width - 1), cy = std::clamp(y + j, 0, r.height - 1);
            float v = r.cells[static_cast<size_t>(cy) * r.width + cx];
            if (v == r.nodata) return NAN;
            sum += (i ? tx : 1 - tx) * (j ? ty : 1 - ty) * v;
        }
    return sum;
}

// A grid square's centre, degrees north and east.
std::pair<double, double> grid_centre_of(const std::string& g) {
    double lon = (toupper(g[0]) - 'A') * 20 + (g[2] - '0') * 2 + (tolower(g[4]) - 'a' + 0.5) / 12 - 180;
    double lat = (toupper(g[1]) - 'A') * 10 + (g[3] - '0') + (tolower(g[5]) - 'a' + 0.5) / 24 - 90;
    return {lat, lon};
}

struct site {
    double lat, lon, antenna_m, mhz;
};

// The sites of the example's list: position, antenna and channel.
std::map<std::string, site> sites_of(const std::string& list) {
    std::map<std::string, site> sites;
    std::istringstream in(slurp(list));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string channel, alias, place, location;
        fields >> channel >> alias >> place >> location;
        auto [lat, lon] = grid_centre_of(location.substr(location.find('[') + 1, 6));
        double feet = 50;
        size_t brace = location.find('{');
        if (brace != std::string::npos) feet = std::stod(location.substr(location.find('/', brace) + 1));
        sites[alias] = {lat, lon, feet * 0.3048, std::stod(channel)};
    }
    return sites;
}

struct walked {
    double ratio, ground_ft, free_space_db, diffraction_db;
    int samples;
};

// The path walked point by point on the sphere of 6,371.0 km with k = 4/3.
walked walk(const raster& r, const site& a, const site& b, int steps) {
    const double radius = 3958.8 * 1609.344, ae = radius * 4 / 3, rad = M_PI / 180;
    auto unit = [&](double lat, double lon) {
        return std::array<double, 3>{cos(lat * rad) * cos(lon * rad), cos(lat * rad) * sin(lon * rad), sin(lat * rad)};
    };
    auto u = unit(a.lat, a.lon), v = unit(b.lat, b.lon);
    double angle = acos(u[0] * v[0] + u[1] * v[1] + u[2] * v[2]), d = angle * radius;
    std::vector<double> ground(steps + 1), dist(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        double wa = sin((1 - t) * angle) / sin(angle), wb = sin(t * angle) / sin(angle);
        double x = wa * u[0] + wb * v[0], y = wa * u[1] + wb * v[1], z = wa * u[2] + wb * v[2];
        ground[i] = height_at(r, atan2(y, x) / rad, atan2(z, std::hypot(x, y)) / rad);
        dist[i] = t * d;
    }
    double lambda = 299792458 / (a.mhz * 1e6), hts = ground[0] + a.antenna_m, hrs = ground[steps] + b.antenna_m;
    walked w{INFINITY, 0, 20 * log10(4 * M_PI * d / lambda), 0, steps + 1};
    double stim = -INFINITY, srim = -INFINITY, nu_max = -INFINITY;
    for (int i = 1; i < steps; ++i) {
        double d1 = dist[i], d2 = d - d1, h = ground[i] + d1 * d2 / (2 * ae);
        double los = hts + (hrs - hts) * d1 / d;
        double ratio = (los - h) / sqrt(lambda * d1 * d2 / d);
        if (ratio < w.ratio) w.ratio = ratio, w.ground_ft = ground[i] / 0.3048;
        stim = std::max(stim, (h - hts) / d1);
        srim = std::max(srim, (h - hrs) / d2);
        nu_max = std::max(nu_max, (h - los) * sqrt(2 * d / (lambda * d1 * d2)));
    }
    double nu = nu_max;
    if (stim > (hrs - hts) / d) {
        double db = (hrs - hts + srim * d) / (stim + srim);
        nu = (hts + stim * db - (hts * (d - db) + hrs * db) / d) * sqrt(2 * d / (lambda * db * (d - db)));
    }
    double j = nu > -0.78 ? 6.9 + 20 * log10(sqrt((nu - 0.1) * (nu - 0.1) + 1) + nu - 0.1) : 0;
    w.diffraction_db = j + (1 - exp(-j / 6)) * (10 + 0.02 * d / 1000);
    return w;
}

}  // namespace

TEST(Luxembourg, LinksAgreeWithAProfileWalkedByHand) {
    std::string dem = terra_dem();
    if (dem.empty()) GTEST_SKIP() << "r-cran-terra cannot be downloaded here (apt-get download r-cran-terra)";
    std::string dir = test_dir() + "luxembourg";
    std::filesystem::copy(SAMPLE_DATA "/luxembourg", dir, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(dem, dir + "/elev.tif");
    // The example's plan.ini names the DEM: dem=elev.tif. Bullington's knife edge is
    // what the walk computes; ITM (the default) reads the very same profile.
    auto run = [&](const std::string& options, int expected) {
        std::string command = "cd '" + dir + "' && '" CHECK "' --format json links " + options + " >run.out 2>run.err";
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << slurp(dir + "/run.err");
        EXPECT_EQ(WEXITSTATUS(status), expected) << options << slurp(dir + "/run.err");
        return json::parse(slurp(dir + "/run.out"))["links"];
    };
    // Every link of the example works under either model: no link fails.
    json links = run("--model bullington", 0), itm = run("", 0);
    ASSERT_GE(links.size(), 12u);
    ASSERT_EQ(itm.size(), links.size());
    raster r = read_raster(dem);
    std::map<std::string, site> sites = sites_of(dir + "/luxembourg.lst");
    int verdicts[3] = {0, 0, 0};
    for (size_t i = 0; i < links.size(); ++i) {
        const json& link = links[i];
        SCOPED_TRACE(link["name"].get<std::string>());
        const json& t = link["terrain"];
        ASSERT_EQ(t["void_samples"], 0) << "the example's paths stay on the raster";
        walked w = walk(r, sites.at(link["a"]), sites.at(link["b"]), t["samples"].get<int>() - 1);
        EXPECT_NEAR(t["clearance_ratio"].get<double>(), w.ratio, 0.01);
        EXPECT_NEAR(t["worst"]["ground_ft"].get<double>(), w.ground_ft, 1);
        EXPECT_NEAR(t["free_space_db"].get<double>(), w.free_space_db, 0.01);
        EXPECT_NEAR(t["path_loss_db"].get<double>() - t["free_space_db"].get<double>(), w.diffraction_db, 0.1);
        const char* clearance = w.ratio >= 0.6 ? "clear" : w.ratio >= 0 ? "marginal" : "obstructed";
        EXPECT_EQ(t["clearance"], clearance);
        EXPECT_EQ(t["verdict"], t["margin_db"].get<double>() >= 10 ? "works" : "weak");
        ++verdicts[w.ratio >= 0.6 ? 0 : w.ratio >= 0 ? 1 : 2];
        // ITM over the same profile: the same samples and clearance, its own loss.
        const json& m = itm[i]["terrain"];
        EXPECT_EQ(itm[i]["name"], link["name"]);
        EXPECT_EQ(m["model"], "itm");
        EXPECT_EQ(m["samples"], t["samples"]);
        EXPECT_EQ(m["clearance"], clearance);
        EXPECT_EQ(m["clearance_ratio"], t["clearance_ratio"]);
        EXPECT_GE(m["margin_db"].get<double>(), 0);
        EXPECT_NEAR(m["free_space_db"].get<double>(), w.free_space_db, 0.01);
        // An obstructed path has its horizons short of the other end.
        if (w.ratio < 0) {
            double miles = itm[i]["distance_miles"].get<double>();
            EXPECT_LT(m["itm"]["horizon_a"]["miles"].get<double>() + m["itm"]["horizon_b"]["miles"].get<double>(),
                      miles + 0.01);
        }
    }
    // The example has links of more than one kind.
    EXPECT_GT(verdicts[1], 0);
    EXPECT_GT(verdicts[2], 0);
}

TEST(Luxembourg, TheExampleDrawsItsProfileAndRefusesAProjectedRaster) {
    std::string dem = terra_dem();
    if (dem.empty()) GTEST_SKIP() << "r-cran-terra cannot be downloaded here (apt-get download r-cran-terra)";
    std::string dir = test_dir() + "luxembourg-profile";
    std::filesystem::copy(SAMPLE_DATA "/luxembourg", dir, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(dem, dir + "/elev.tif");
    std::string command = "cd '" + dir + "' && '" CHECK "' profile LUXnode DUDBBS --png p.png >run.out 2>run.err";
    int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0) << slurp(dir + "/run.err");
    EXPECT_EQ(slurp(dir + "/p.png").substr(1, 3), "PNG");
    // meuse.tif beside it is in the Dutch national grid (metres): refused, named.
    std::string meuse = std::filesystem::path(dem).parent_path().string() + "/meuse.tif";
    command = "cd '" + dir + "' && '" CHECK "' links --dem '" + meuse + "' >run.out 2>run.err";
    status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::string err = slurp(dir + "/run.err");
    EXPECT_NE(err.find("meuse.tif is in a projected coordinate system"), std::string::npos) << err;
}

// One run opens each of its inputs once: the configuration, the list, the DEM, the
// map (for its places and for the picture) and the map list (for the places of its
// maps and the picture's choice).
TEST(Luxembourg, CoverageWithAPictureOpensEachInputOnce) {
    std::string dem = terra_dem();
    if (dem.empty()) GTEST_SKIP() << "r-cran-terra cannot be downloaded here (apt-get download r-cran-terra)";
    std::filesystem::copy(SAMPLE_DATA "/luxembourg", test_dir() + "luxembourg-once", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(dem, test_dir() + "luxembourg-once/elev.tif");
    std::map<std::string, int> opened;
    run_result r;
    if (!files_opened("luxembourg-once", "coverage LUXnode --radius 10 --png c.png", opened, r))
        GTEST_SKIP() << "strace cannot be run here";
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* input : {"plan.ini", "luxembourg.lst", "elev.tif", "luxembourg.map", "maplist.usa"})
        EXPECT_EQ(opened[input], 1) << input;
    for (const auto& [name, count] : opened) EXPECT_EQ(count, 1) << name;
}
