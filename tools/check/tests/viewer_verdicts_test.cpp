// SPDX-License-Identifier: GPL-3.0-or-later
// The program's link plot over the terrain (t) against the planner: each link the
// program draws in a LAN display has the colour of the verdict that packetplan-check
// links gives it, on the Luxembourg example over its real DEM and on the synthetic
// ridge south of the equator and west of Greenwich. The links are found where the
// program says it drew them (lplot.lst, its view coordinates) and their colour read
// from the program's own snapshot.
#include <gtest/gtest.h>
#include <png.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "draw/target.h"
#include "radio/link_judgement.h"
#include "run_check.h"
#include "servers/link_terrain.h"
#include "terra_dem.h"

namespace {

using json = nlohmann::json;

// A snapshot as palette indices, 640 x 480.
struct snapshot {
    int width = 0, height = 0;
    std::vector<int> index;
    int at(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? -1 : index[y * width + x]; }
};

snapshot read_snapshot(const std::string& path) {
    snapshot s;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return s;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return s;
    s.width = static_cast<int>(image.width);
    s.height = static_cast<int>(image.height);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        uint32_t colour = rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
        int index = -1;
        for (int c = 0; c < 16; ++c)
            if (palette_rgb[c] == colour) index = c;
        s.index.push_back(index);
    }
    return s;
}

// The planner's verdict of each named link, as its answer names it.
std::map<std::string, link_verdict> planner_verdicts(const std::string& dir) {
    run_result r = check(dir, "--format json links");
    EXPECT_LE(r.status, 1) << r.err;
    std::map<std::string, link_verdict> verdicts;
    json answer = json::parse(r.out);
    for (const json& link : answer["links"]) {
        std::string said = link["terrain"]["verdict"];
        int found = -1;
        for (link_verdict v : {link_works, link_weak, link_fails, link_no_terrain})
            if (said == link_verdict_name(v)) found = v;
        EXPECT_GE(found, 0) << said;
        if (found >= 0) verdicts[link["name"].get<std::string>()] = static_cast<link_verdict>(found);
    }
    return verdicts;
}

struct drawn_link {
    std::string name;
    int ax, ay, bx, by;  // view coordinates: pixels from the screen's centre
};

// The links of a plot as lplot.lst reports them: "\tNAME PARTNER AX/AY BX/BY ...".
std::vector<drawn_link> links_of_plot(const std::string& report) {
    std::vector<drawn_link> links;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '\t') continue;
        std::istringstream words(line.substr(1));
        drawn_link l;
        std::string partner, a, b;
        words >> l.name >> partner >> a >> b;
        if (sscanf(a.c_str(), "%d/%d", &l.ax, &l.ay) == 2 && sscanf(b.c_str(), "%d/%d", &l.bx, &l.by) == 2)
            links.push_back(l);
    }
    return links;
}

// The colour most of a link's pixels have, of the four the verdicts are drawn in, along
// its middle (its ends lie under the servers' symbols); -1 when none is seen.
int colour_of(const snapshot& s, const drawn_link& l) {
    const int origin_x = 639 / 2, origin_y = 479 / 2;
    std::map<int, int> votes;
    int steps = std::max(std::abs(l.bx - l.ax), std::abs(l.by - l.ay));
    for (int i = steps / 5; i <= steps - steps / 5; ++i) {
        double t = steps ? static_cast<double>(i) / steps : 0;
        int x = origin_x + static_cast<int>(std::lround(l.ax + t * (l.bx - l.ax)));
        int y = origin_y + static_cast<int>(std::lround(l.ay + t * (l.by - l.ay)));
        for (link_verdict v : {link_works, link_weak, link_fails, link_no_terrain})
            if (s.at(x, y) == verdict_colour(v)) ++votes[s.at(x, y)];
    }
    int best = -1, most = 0;
    for (auto [colour, count] : votes)
        if (count > most) best = colour, most = count;
    return best;
}

// Runs the program in dir into a LAN display (mode n, s or b, then L), then t; the
// snapshot and the plot's report.
struct plot_run {
    snapshot picture;
    std::string report;
};

plot_run run_plot(const std::string& dir, char mode, bool terrain) {
    std::string keys = std::string("key Space\nkey Return\nkey ") + mode + "\nkey L\n" + (terrain ? "key t\n" : "") +
                       "snap plot\n";
    write_file(dir + "/plot.keys", keys);
    run_result r = run_in(dir, "'" HEADLESS "' --time 2026-01-01T12:00:00 --keys plot.keys --snaps snaps");
    EXPECT_EQ(r.status, 3) << r.err;
    return {read_snapshot(test_dir() + dir + "/snaps/plot.png"), slurp(test_dir() + dir + "/lplot.lst")};
}

// Every link of the three LAN displays in the colour of the planner's verdict of it;
// how many links were seen of each verdict.
std::map<link_verdict, int> compare_with_planner(const std::string& dir) {
    std::map<std::string, link_verdict> planner = planner_verdicts(dir);
    std::map<link_verdict, int> seen;
    for (char mode : {'n', 's', 'b'}) {
        SCOPED_TRACE(mode);
        plot_run run = run_plot(dir, mode, true);
        EXPECT_EQ(run.picture.width, 640);
        for (const drawn_link& l : links_of_plot(run.report)) {
            SCOPED_TRACE(l.name);
            EXPECT_TRUE(planner.count(l.name)) << "the planner has no link " << l.name;
            if (!planner.count(l.name)) continue;
            EXPECT_EQ(colour_of(run.picture, l), verdict_colour(planner[l.name]))
                << "the planner: " << link_verdict_name(planner[l.name]);
            ++seen[planner[l.name]];
        }
    }
    return seen;
}

// The profile that e draws, by its title (the snapshot's first rows), against the
// planner's profile from home to the position the title names the cursor by.
void compare_profile(const std::string& dir, const std::string& keys, const std::string& snap,
                     const std::string& home) {
    write_file(dir + "/profile.keys", keys);
    run_result r = run_in(dir, "'" HEADLESS "' --time 2026-01-01T12:00:00 --keys profile.keys --snaps snaps");
    EXPECT_EQ(r.status, 3) << r.err;
    std::istringstream rows(slurp(test_dir() + dir + "/snaps/" + snap + ".txt"));
    std::string title, row;
    for (int i = 0; i < 2 && std::getline(rows, row); ++i) title += row;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(title, m,
                                  std::regex("home to ([^:]+): ([0-9.]+) miles, (\\w+), margin (-?[0-9.]+) dB, *path loss "
                                             "([0-9.]+) dB")))
        << title;
    run_result planned = check(dir, "--format json profile " + home + " " + m[1].str());
    ASSERT_LE(planned.status, 1) << planned.err;
    json answer = json::parse(planned.out);
    EXPECT_NEAR(std::stod(m[2]), answer["distance_miles"].get<double>(), 0.0051);
    const json& t = answer["terrain"];
    EXPECT_NEAR(std::stod(m[4]), t["margin_db"].get<double>(), 0.051);
    EXPECT_NEAR(std::stod(m[5]), t["path_loss_db"].get<double>(), 0.051);
    EXPECT_EQ(m[3].str(), t["verdict"].get<std::string>());
}

}  // namespace

TEST(ViewerVerdicts, TheProfileOfEIsThePlannersProfileFromHomeToTheCursor) {
    std::filesystem::copy(RIDGE_DATA, test_dir() + "ridge_e", std::filesystem::copy_options::recursive);
    std::string keys = slurp(GOLDEN_DIR "/terrain_ridge_profile/keys");
    for (const char* snap : {"across", "along"}) {
        SCOPED_TRACE(snap);
        compare_profile("ridge_e", keys, snap, "33.9800S,70.6300W");  // plan.ini: -33.98 70.63
    }
    std::string dem = terra_dem();
    if (dem.empty()) GTEST_SKIP() << "r-cran-terra cannot be downloaded here (apt-get download r-cran-terra)";
    std::string dir = test_dir() + "luxembourg_e";
    std::filesystem::copy(SAMPLE_DATA "/luxembourg", dir, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(dem, dir + "/elev.tif");
    std::string moves = "key Space\nkey Return\n";
    for (int i = 0; i < 30; ++i) moves += "key Up\n";
    for (int i = 0; i < 10; ++i) moves += "key Left\n";
    compare_profile("luxembourg_e", moves + "key e\nsnap e\n", "e", "JN39bo");  // plan.ini: JN39bo
}

TEST(ViewerVerdicts, TheLinkColoursOfTheRidgeAreThePlannersVerdicts) {
    std::filesystem::copy(RIDGE_DATA, test_dir() + "ridge", std::filesystem::copy_options::recursive);
    std::map<link_verdict, int> seen = compare_with_planner("ridge");
    EXPECT_GT(seen[link_works], 0);
    EXPECT_GT(seen[link_fails], 0);
    EXPECT_GT(seen[link_no_terrain], 0);
}

// The model's settings of plan.ini are the planner's for the program too: a fade margin
// of 40 dB leaves the links along the ridge weak, Bullington's knife edge judges them
// otherwise, and a mistaken setting line is said on the row, nothing judged.
TEST(ViewerVerdicts, PlanIniSettingsJudgeTheProgramsLinksAsThePlannersAnswers) {
    struct settings_case {
        const char* lines;
        link_verdict present;  // a verdict the plot must then show
    } cases[] = {{"fade_margin=40\n", link_weak}, {"model=bullington\n", link_works}, {"ground=sea\nrefractivity=350\n", link_fails}};
    for (const settings_case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string dir = std::string("settings_") + std::to_string(&c - cases);
        std::filesystem::copy(RIDGE_DATA, test_dir() + dir, std::filesystem::copy_options::recursive);
        write_file(dir + "/plan.ini", slurp(std::string(RIDGE_DATA) + "/plan.ini") + c.lines);
        std::map<link_verdict, int> seen = compare_with_planner(dir);
        EXPECT_GT(seen[c.present], 0);
    }
    std::filesystem::copy(RIDGE_DATA, test_dir() + "mistaken", std::filesystem::copy_options::recursive);
    write_file("mistaken/plan.ini", slurp(std::string(RIDGE_DATA) + "/plan.ini") + "refractivity=plenty\n");
    run_plot("mistaken", 'n', true);
    std::string row = slurp(test_dir() + "mistaken/snaps/plot.txt");
    row = row.substr(row.find('\n') + 1);
    row = row.substr(0, row.find('\n'));
    EXPECT_NE(row.find("refractivity= in plan.ini"), std::string::npos) << row;
    EXPECT_EQ(row.find("Links over terrain"), std::string::npos) << row;
}

TEST(ViewerVerdicts, TheLinkColoursOfLuxembourgAreThePlannersVerdicts) {
    std::string dem = terra_dem();
    if (dem.empty()) GTEST_SKIP() << "r-cran-terra cannot be downloaded here (apt-get download r-cran-terra)";
    std::string dir = test_dir() + "luxembourg";
    std::filesystem::copy(SAMPLE_DATA "/luxembourg", dir, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(dem, dir + "/elev.tif");
    std::map<link_verdict, int> seen = compare_with_planner("luxembourg");
    int links = 0;
    for (auto [verdict, count] : seen) links += count;
    EXPECT_GE(links, 14);  // each of the 14 named links, once from each end, in the displays of its kind
}

// Without the colours (never pressed, or pressed twice) the picture and the report are
// those of the program without terrain, to the byte.
TEST(ViewerVerdicts, WithoutTheColoursThePictureAndTheReportAreUnchanged) {
    std::filesystem::copy(RIDGE_DATA, test_dir() + "plain", std::filesystem::copy_options::recursive);
    for (char mode : {'n', 'b'}) {
        SCOPED_TRACE(mode);
        plot_run plain = run_plot("plain", mode, false);
        std::string plain_png = slurp(test_dir() + "plain/snaps/plot.png");
        write_file("plain/twice.keys", std::string("key Space\nkey Return\nkey ") + mode + "\nkey L\nkey t\nkey T\nsnap plot\n");
        run_result r = run_in("plain", "'" HEADLESS "' --time 2026-01-01T12:00:00 --keys twice.keys --snaps snaps");
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_EQ(slurp(test_dir() + "plain/snaps/plot.png"), plain_png);
        EXPECT_EQ(slurp(test_dir() + "plain/lplot.lst"), plain.report);
        plot_run coloured = run_plot("plain", mode, true);
        EXPECT_EQ(coloured.report, plain.report) << "the report keeps the plot's own colours";
    }
}

// GDAL's library is opened by the program only when t (or e) is first pressed: a run
// that draws the LANs without it never opens it, even with a DEM named.
TEST(ViewerVerdicts, GdalIsLoadedOnlyAtTheFirstTerrainKey) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot be run here";
    std::filesystem::copy(RIDGE_DATA, test_dir() + "loading", std::filesystem::copy_options::recursive);
    struct run_case {
        const char* keys;
        bool gdal;
    } cases[] = {{"key n\nkey L\n", false}, {"key n\nkey L\nkey t\n", true}, {"key e\n", true}};
    for (const run_case& c : cases) {
        SCOPED_TRACE(c.keys);
        write_file("loading/load.keys", std::string("key Space\nkey Return\n") + c.keys);
        run_result r = run_in("loading", "strace -f -qq -e trace=open,openat -o trace.txt '" HEADLESS
                                         "' --time 2026-01-01T12:00:00 --keys load.keys --snaps snaps");
        EXPECT_EQ(r.status, 3) << r.err;
        std::string trace = slurp(test_dir() + "loading/trace.txt");
        EXPECT_EQ(trace.find("libgdal") != std::string::npos, c.gdal);
    }
}
