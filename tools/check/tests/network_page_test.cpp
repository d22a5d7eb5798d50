// SPDX-License-Identifier: GPL-3.0-or-later
// The network page as a file: its record's data read back as JSON from the page (texts
// that would end the script, code page 437, longitudes within (-180, 180] across the
// date line, the coverage picture), Leaflet carried inline, and the page of the sample
// data written by the command line. A real browser draws it in tests/browser.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <png.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "dem_fixture.h"

#include "fixture.h"
#include "forms/network_page.h"
#include "forms/network_page_export.h"
#include "page_fixture.h"
#include "run_check.h"

namespace {

struct written {
    int status;
    std::string page, err;
};

// The page written to a file of its own, and what was said on the error stream.
written write_page(const network_page& page, const std::string& name, const char* leaflet_dir = leaflet_directory) {
    std::string path = test_dir() + name;
    char* said = nullptr;
    size_t said_size = 0;
    FILE* err = open_memstream(&said, &said_size);
    int status = write_network_page(page, path, stdout, err, leaflet_dir) ? 0 : 2;
    fclose(err);
    written w{status, slurp(path), said};
    free(said);
    return w;
}

const std::string data_tag = "<script type=\"application/json\" id=\"network-data\">";

// The text of the data element: what stands up to the first "</script>" after its tag,
// as the browser reads it.
std::string data_text(const std::string& page) {
    size_t from = page.find(data_tag);
    if (from == std::string::npos) return {};
    from += data_tag.size();
    return page.substr(from, page.find("</script>", from) - from);
}

nlohmann::json data_of(const std::string& page) { return nlohmann::json::parse(data_text(page)); }

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
}

// Every longitude the data holds: the map's points and places, the servers, the
// coverage's box.
std::vector<double> longitudes(const nlohmann::json& data) {
    std::vector<double> all;
    for (const auto& line : data["map"]["lines"])
        for (size_t i = 1; i < line[1].size(); i += 2) all.push_back(line[1][i]);
    for (const auto& place : data["map"]["places"]) all.push_back(place[2]);
    for (const auto& server : data["servers"]["list"]) all.push_back(server[7]);
    if (!data["coverage"].is_null()) {
        all.push_back(data["coverage"]["east"]);
        all.push_back(data["coverage"]["west"]);
    }
    return all;
}

std::string base64_decoded(const std::string& text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        group = group << 6 | static_cast<uint32_t>(digits.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((group >> bits) & 255);
        }
    }
    return out;
}

}  // namespace

// Texts that would end the script element or open a comment in it stand in the data as
// escapes; the list's and the map's code page 437 come out as UTF-8; each text reads
// back as it was.
TEST(NetworkPage, TextsThatWouldEndTheScriptStayInTheData) {
    network_page page = pacific_page();
    written w = write_page(page, "texts.html");
    ASSERT_EQ(w.status, 0) << w.err;
    std::string data = data_text(w.page);
    EXPECT_EQ(data.find('<'), std::string::npos) << "no < in the data at all";
    EXPECT_EQ(count_of(w.page, "</script>"), 3u) << "the data's, Leaflet's and the page's own";
    nlohmann::json json = data_of(w.page);
    EXPECT_EQ(json["title"], "R\u00e9seau du Pacifique </script><b>bold</b>");
    EXPECT_EQ(json["map"]["places"][0][0], "</script><script>document.title='taken'</script>");
    EXPECT_EQ(json["servers"]["list"][2][3], "Taveuni \u00e9t\u00e9");
    EXPECT_EQ(json["servers"]["list"][0][4], "<1808.40/-17826.40>");
    EXPECT_NE(w.page.find("<title>R\u00e9seau du Pacifique &lt;/script&gt;&lt;b&gt;bold&lt;/b&gt;</title>"),
              std::string::npos);

    // A text in UTF-8 already (none of the list's can be) and a comment opener.
    std::string json_text = "{\"a\": \"line\xE2\x80\xA8separator, paragraph\xE2\x80\xA9separator <!-- </script\"}";
    std::string safe = script_safe_json(json_text);
    EXPECT_EQ(safe.find('<'), std::string::npos);
    EXPECT_EQ(safe.find("\xE2\x80\xA8"), std::string::npos);
    EXPECT_EQ(safe.find("\xE2\x80\xA9"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(safe), nlohmann::json::parse(json_text));
}

// Every longitude is written within (-180, 180], rounding and all, and a network
// across the date line keeps its servers, links and box as they are.
TEST(NetworkPage, EveryLongitudeIsWithinAHalfTurn) {
    network_page page = pacific_page();
    const struct {
        double given, written;
    } cases[] = {{190, -170}, {-180, 180}, {180, 180}, {-0.0, 0}, {179.999996, 180}, {-179.999996, 180},
                 {-179.99999, -179.99999}, {540.5, -179.5}, {-190.25, 169.75}};
    for (const auto& c : cases) page.servers.push_back({"X", "other", "145.01", "P", "[AA00aa]", 50, {0, c.given}, false, 1});
    page.places.push_back({"Wrapped", {-17, 357.5}, 10});
    written w = write_page(page, "longitudes.html");
    ASSERT_EQ(w.status, 0) << w.err;
    nlohmann::json json = data_of(w.page);
    for (double lon : longitudes(json)) {
        EXPECT_GT(lon, -180);
        EXPECT_LE(lon, 180);
    }
    const auto& servers = json["servers"]["list"];
    ASSERT_EQ(servers.size(), 5 + std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_DOUBLE_EQ(servers[5 + i][7].get<double>(), cases[i].written) << i;
    EXPECT_EQ(data_text(w.page).find("-0,"), std::string::npos) << "no -0";
    EXPECT_DOUBLE_EQ(json["map"]["places"].back()[2].get<double>(), -2.5);
    // the fixture's own, on both sides of the date line, as given
    EXPECT_DOUBLE_EQ(servers[1][7].get<double>(), 179.36);
    EXPECT_DOUBLE_EQ(servers[2][7].get<double>(), -179.97);
    EXPECT_DOUBLE_EQ(json["coverage"]["west"].get<double>(), 178);
    EXPECT_DOUBLE_EQ(json["coverage"]["east"].get<double>(), -177);
    EXPECT_EQ(json["links"]["list"][2], nlohmann::json::parse("[\"T3\", 2, 3, 390.0, 2]"));
}

// The planner's record of a list across the date line (Wellington, the Chatham Islands,
// Tokyo written as 360 - lon): east positive, every longitude within (-180, 180].
TEST(NetworkPage, TheListAcrossTheDateLineIsEastPositive) {
    server_set set = set_of("145.01 WLGnode Wellington [RE78jr]~D1~\n"
                            "145.01 CHTnode Chatham [AE16sc]~D1,D2~\n"
                            "145.01 NZ2node Wellington [RE78jr]~D2~\n"
                            "145.03 TKYBBS Tokyo <3541.4/22018.5>*\n"
                            "145.05 NOWHERE Nowhere unk\n");
    network_page page = network_page_of(set, find_links(set), "", "");
    ASSERT_EQ(page.servers.size(), 4u) << "the record without a position is left out";
    EXPECT_NEAR(page.servers[0].at.lon, 174.791667, 1e-5);
    EXPECT_NEAR(page.servers[1].at.lon, -176.458333, 1e-5);
    EXPECT_NEAR(page.servers[3].at.lon, 139.691667 - 360, 1e-5) << "the record keeps 220.3 W; the page rounds it";
    EXPECT_TRUE(page.servers[3].grey);
    ASSERT_EQ(page.links.size(), 2u);
    EXPECT_EQ(page.links[0].name, "D1");
    EXPECT_EQ(page.links[0].a, 0u);
    EXPECT_EQ(page.links[0].b, 1u);
    EXPECT_GT(page.links[0].miles, 470) << "Wellington to the Chatham Islands: 477 miles";
    EXPECT_LT(page.links[0].miles, 490);
    EXPECT_EQ(page.link_keys[page.links[0].key].word, "out_of_reach");
    EXPECT_EQ(page.server_keys[page.servers[0].key].word, "node");
    EXPECT_EQ(page.server_keys[page.servers[3].key].word, "BBS");
    written w = write_page(page, "dateline.html");
    ASSERT_EQ(w.status, 0) << w.err;
    nlohmann::json json = data_of(w.page);
    EXPECT_DOUBLE_EQ(json["servers"]["list"][3][7].get<double>(), 139.69167);
    for (double lon : longitudes(json)) {
        EXPECT_GT(lon, -180);
        EXPECT_LE(lon, 180);
    }
}

// The coverage picture goes into the page as a data: URL of its own bytes, its box and
// its colours with it; without one the data says null.
TEST(NetworkPage, TheCoveragePictureIsInTheDataWithItsBox) {
    EXPECT_EQ(base64_text(""), "");
    EXPECT_EQ(base64_text("f"), "Zg==");
    EXPECT_EQ(base64_text("fo"), "Zm8=");
    EXPECT_EQ(base64_text("foo"), "Zm9v");
    EXPECT_EQ(base64_text("foob"), "Zm9vYg==");
    EXPECT_EQ(base64_text("fooba"), "Zm9vYmE=");
    EXPECT_EQ(base64_text("foobar"), "Zm9vYmFy");
    EXPECT_EQ(base64_text(std::string("\xFF\xFE\x00", 3)), "//4A");

    network_page page = pacific_page();
    ASSERT_GT(page.coverage->png.size(), 50u);
    ASSERT_EQ(page.coverage->png.substr(1, 3), "PNG");
    written w = write_page(page, "coverage.html");
    ASSERT_EQ(w.status, 0) << w.err;
    nlohmann::json coverage = data_of(w.page)["coverage"];
    std::string url = coverage["png"];
    const std::string head = "data:image/png;base64,";
    ASSERT_EQ(url.substr(0, head.size()), head);
    EXPECT_EQ(base64_decoded(url.substr(head.size())), page.coverage->png);
    EXPECT_EQ(coverage["north"], -19);
    EXPECT_EQ(coverage["south"], -23);
    EXPECT_EQ(coverage["label"], "Coverage of SUVAnode");
    EXPECT_EQ(coverage["keys"][0]["colour"], "#22c55e");

    page.coverage.reset();
    w = write_page(page, "no-coverage.html");
    EXPECT_TRUE(data_of(w.page)["coverage"].is_null());
}

// export --coverage: the planner's own GeoTIFF of a coverage laid over the page, in
// its cells' grid or warped into Web Mercator and back, its picture a pixel a cell,
// opaque exactly where the GeoTIFF has figures.
TEST(NetworkPage, ACoverageGeotiffIsLaidOverThePage) {
    std::string dir = "page-coverage";
    // Flat ground at 30 m, 0.2 degree square around 42.4 N 71.1 W, 3" cells.
    write_dem(dir + "/flat.tif", {-71.2, 42.5, 3.0 / 3600, 240, 240, [](int, int) { return 30.0; }});
    write_file(dir + "/twometer.pln", "145.01 A-BBS Here <4224.00/07106.00>\n");
    run_result made = check(dir, "coverage A-BBS --dem flat.tif --radius 3 --geotiff cov.tif");
    ASSERT_EQ(made.status, 0) << made.err;
    made = check(dir, "coverage A-BBS --dem flat.tif --radius 3 --geotiff web.tif --geotiff-crs EPSG:3857");
    ASSERT_EQ(made.status, 0) << made.err;
    GDALDatasetH tif = GDALOpen((test_dir() + dir + "/cov.tif").c_str(), GA_ReadOnly);
    ASSERT_NE(tif, nullptr);
    double t[6];
    ASSERT_EQ(GDALGetGeoTransform(tif, t), CE_None);
    int columns = GDALGetRasterXSize(tif), rows = GDALGetRasterYSize(tif);
    std::vector<float> loss(static_cast<size_t>(columns) * rows);
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(tif, 2), GF_Read, 0, 0, columns, rows, loss.data(), columns, rows,
                           GDT_Float32, 0, 0),
              CE_None);
    GDALClose(tif);
    size_t judged = 0;
    for (float v : loss) judged += !std::isnan(v);

    for (const char* file : {"cov.tif", "web.tif"}) {
        SCOPED_TRACE(file);
        run_result r = check(dir, std::string("export --format html --coverage ") + file + " --output page.html");
        ASSERT_EQ(r.status, 0) << r.err;
        nlohmann::json coverage = data_of(slurp(test_dir() + dir + "/page.html"))["coverage"];
        ASSERT_FALSE(coverage.is_null());
        EXPECT_EQ(coverage["label"], "Coverage of A-BBS");
        ASSERT_EQ(coverage["keys"].size(), 8u);  // four bands, in sight and beyond
        EXPECT_EQ(coverage["keys"][0]["colour"], "#55ff55");
        EXPECT_EQ(coverage["keys"][1]["colour"], "#00aa00");
        // The warped raster's box stands within a cell or so of the cells' own.
        double slack = std::string(file) == "cov.tif" ? 1e-6 : 2 * t[1];
        EXPECT_NEAR(coverage["west"].get<double>(), t[0], slack);
        EXPECT_NEAR(coverage["north"].get<double>(), t[3], slack);
        EXPECT_NEAR(coverage["east"].get<double>(), t[0] + columns * t[1], slack);
        EXPECT_NEAR(coverage["south"].get<double>(), t[3] + rows * t[5], slack);
        if (std::string(file) != "cov.tif") continue;
        std::string png = base64_decoded(coverage["png"].get<std::string>().substr(22));
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        ASSERT_EQ(static_cast<int>(image.width), columns);
        ASSERT_EQ(static_cast<int>(image.height), rows);
        size_t opaque = 0;
        for (size_t i = 0; i < loss.size(); ++i) {
            EXPECT_EQ(pixels[4 * i + 3] != 0, !std::isnan(loss[i])) << i;
            opaque += pixels[4 * i + 3] != 0;
        }
        EXPECT_EQ(opaque, judged);
    }

    struct {
        const char* arguments;
        const char* message;
    } mistakes[] = {
        {"export --coverage cov.tif", "--coverage lays a coverage over the web page: it needs --format html"},
        {"export --format html --coverage flat.tif", "the GeoTIFF flat.tif is not one of coverage --geotiff"},
        {"export --format html --coverage none.tif", "cannot read the GeoTIFF none.tif"},
    };
    for (auto m : mistakes) {
        SCOPED_TRACE(m.arguments);
        run_result r = check(dir, m.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(m.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// Over a DEM the page's links stand in the colours of their verdicts, the same as
// links gives them; without one, in those of the link plot's reach.
TEST(NetworkPage, OverADemTheLinksAreColouredByTheirVerdicts) {
    std::string dir = "page-verdicts";
    // Flat ground at 30 m from 42.0 to 42.6 N, 70.9 to 71.5 W: B 2.9 miles from A, C
    // 14.4 miles, D beyond the DEM; at 1 W to -100 dBm with a fade margin of 20 dB the
    // link to B works, that to C fails.
    write_dem(dir + "/flat.tif", {-71.5, 42.6, 3.0 / 3600, 720, 720, [](int, int) { return 30.0; }});
    write_file(dir + "/twometer.pln",
               "145.01 A-BBS Here [FN42kj]~L1,L2,L3~\n"
               "145.01 B-BBS There [FN42kk]~L1~\n"
               "145.01 C-BBS Far [FN42ke]~L2~\n"
               "145.01 D-BBS Away [FN42kv]~L3~\n");
    const std::string budget = "--power 1 --sensitivity -100 --fade-margin 20 ";
    run_result links = check(dir, budget + "--format json links --dem flat.tif");
    ASSERT_NE(links.status, 2) << links.err;
    std::map<std::string, std::string> verdicts;
    nlohmann::json judged = nlohmann::json::parse(links.out);
    for (const auto& l : judged["links"]) verdicts[l["name"].get<std::string>()] = l["status"].get<std::string>();
    run_result r = check(dir, budget + "export --format html --dem flat.tif --output page.html");
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json data = data_of(slurp(test_dir() + dir + "/page.html"))["links"];
    std::vector<std::string> words;
    for (const auto& k : data["keys"]) words.push_back(k["word"]);
    EXPECT_EQ(words, (std::vector<std::string>{"works", "weak", "fails", "no_terrain", "no_position"}));
    std::set<std::string> seen;
    ASSERT_EQ(data["list"].size(), 3u) << data;
    for (const auto& l : data["list"]) {
        std::string name = l[0], word = words[l[4].get<size_t>()];
        EXPECT_EQ(word, verdicts[name]) << name;
        seen.insert(word);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"works", "fails", "no_terrain"})) << data;

    // Without a DEM: the link plot's statuses.
    r = check(dir, "export --format html --output plain.html");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(data_of(slurp(test_dir() + dir + "/plain.html"))["links"]["keys"][0]["word"], "ok");
}

// The page needs nothing beside it: Leaflet's script and style are in it, the style's
// images as data: URLs, no note of a source map, Leaflet's licence, nothing loaded
// from elsewhere; written to a stream it is the same page.
TEST(NetworkPage, ThePageCarriesLeafletAndNeedsNothingBesideIt) {
    written w = write_page(pacific_page(), "whole.html");
    ASSERT_EQ(w.status, 0) << w.err;
    std::string leaflet = slurp(std::string(leaflet_directory) + "/leaflet.js");
    ASSERT_GT(leaflet.size(), 100000u) << "libjs-leaflet is installed";
    EXPECT_NE(w.page.find(leaflet.substr(0, 2000)), std::string::npos);
    EXPECT_NE(w.page.find("window.L = exports;"), std::string::npos);
    EXPECT_EQ(w.page.find("sourceMappingURL"), std::string::npos);
    EXPECT_EQ(w.page.find("url(images/"), std::string::npos);
    EXPECT_NE(w.page.find(".leaflet-control-layers-toggle{background-image:url(data:image/png;base64,iVBOR"),
              std::string::npos);
    EXPECT_NE(w.page.find("Copyright (c) 2010-2019, Vladimir Agafonkin"), std::string::npos);
    EXPECT_NE(w.page.find("network-data"), std::string::npos) << "the page's own script is in it";
    // the page without Leaflet's script, whose texts name such things
    size_t leaflet_at = w.page.find(leaflet.substr(0, 2000));
    std::string own = w.page.substr(0, leaflet_at) + w.page.substr(w.page.find("</script>", leaflet_at));
    for (const char* outside : {"<script src", "<link", "<img", "<iframe", "@import", "url(http", "url(//"})
        EXPECT_EQ(own.find(outside), std::string::npos) << outside;
    EXPECT_EQ(w.page.substr(w.page.size() - 8), "</html>\n");

    char* streamed = nullptr;
    size_t streamed_size = 0;
    FILE* out = open_memstream(&streamed, &streamed_size);
    EXPECT_TRUE(write_network_page(pacific_page(), "-", out, stderr));
    fclose(out);
    EXPECT_EQ(std::string(streamed, streamed_size), w.page);
    free(streamed);
}

// Without Leaflet there is no page: one line naming the file and the package, status
// 2, and the old file stays as it was.
TEST(NetworkPage, WithoutLeafletNothingIsWritten) {
    write_file("kept.html", "the old page\n");
    written w = write_page(pacific_page(), "kept.html", "/nonexistent/leaflet");
    EXPECT_EQ(w.status, 2);
    EXPECT_EQ(w.err,
              "packetplan-check: cannot read /nonexistent/leaflet/leaflet.js: No such file or directory (the page "
              "needs Leaflet: install the Debian package libjs-leaflet)\n");
    EXPECT_EQ(w.page, "the old page\n");
    w = write_page(pacific_page(), "never.html", "/nonexistent/leaflet");
    EXPECT_EQ(w.status, 2);
    EXPECT_FALSE(std::filesystem::exists(test_dir() + "never.html"));
}

// The command line: the sample data's page holds every placed server and every link of
// the GIS export, and the map of plan.ini by the program's reader; without plan.ini no
// map; a map that cannot be read, or a page that cannot be written, is status 2.
TEST(NetworkPage, TheSampleDataAsAPage) {
    std::filesystem::create_directories(test_dir() + "sample");
    for (const char* name : {"twometer.pln", "neweng.map", "maplist.usa"})
        std::filesystem::copy_file(std::string(SAMPLE_DATA) + "/" + name, test_dir() + "sample/" + name);
    std::filesystem::copy_file(std::string(SAMPLE_DATA) + "/sample.ini", test_dir() + "sample/plan.ini");
    run_result r = check("sample", "export --format html --output network.html");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::string page = slurp(test_dir() + "sample/network.html");
    nlohmann::json json = data_of(page);
    run_result csv = check("sample", "export --format csv");
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(json["servers"]["list"].size(), count_of(csv.out, ",server,"));
    EXPECT_EQ(json["links"]["list"].size(), count_of(csv.out, ",link,"));
    EXPECT_EQ(json["servers"]["list"].size(), 156u);
    EXPECT_EQ(json["links"]["list"].size(), 62u);
    EXPECT_EQ(json["title"], "Packet network: twometer.pln");
    EXPECT_EQ(json["map"]["name"], "neweng.map");
    EXPECT_GT(json["map"]["lines"].size(), 100u);
    EXPECT_GT(json["map"]["places"].size(), 100u);
    // radius 250: threshold 128, at 70 pixels a degree
    EXPECT_EQ(json["map"]["placeSizeScale"], 128 * 70 / 2);
    std::vector<std::string> colours;
    for (const auto& key : json["map"]["keys"]) colours.push_back(key["colour"]);
    EXPECT_EQ(colours, (std::vector<std::string>{"#55ffff", "#5555ff", "#555555", "#ffff55", "#ff5555"}));
    // BOSBBS, Boston [FN42li]: 42.354 N, 71.042 W
    bool boston = false;
    for (const auto& s : json["servers"]["list"])
        if (s[0] == "BOSBBS") {
            boston = true;
            EXPECT_NEAR(s[6].get<double>(), 42.354167, 1e-5);
            EXPECT_NEAR(s[7].get<double>(), -71.041667, 1e-5);
            EXPECT_EQ(s[1], "BBS");
            EXPECT_EQ(s[4], "[FN42li]~F1,F2,F3,F10~");
        }
    EXPECT_TRUE(boston);

    run_result out = check("sample", "export --format html");
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, page) << "the standard output gets the same page";

    std::filesystem::rename(test_dir() + "sample/plan.ini", test_dir() + "sample/other.ini");
    r = check("sample", "export --format html --output bare.html");
    ASSERT_EQ(r.status, 0) << r.err;
    json = data_of(slurp(test_dir() + "sample/bare.html"));
    EXPECT_EQ(json["map"]["name"], "");
    EXPECT_EQ(json["map"]["lines"].size(), 0u);
    EXPECT_EQ(json["servers"]["list"].size(), 156u);

    write_file("sample/nomap.ini", "FN42ji {0/35} nosuch.map\n");
    r = check("sample", "--config nomap.ini --list twometer.pln export --format html --output nomap.html");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "packetplan-check: cannot read the map nosuch.map of the configuration: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(test_dir() + "sample/nomap.html"));
    r = check("sample", "export --format html --output no/such/dir/page.html");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write no/such/dir/page.html"), std::string::npos) << r.err;
}
