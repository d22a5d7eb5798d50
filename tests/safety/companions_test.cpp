// SPDX-License-Identifier: GPL-3.0-or-later
// The promise about the user's files, held by the companions and by the pictures:
// after any failing or partial write, flush, close, fsync, rename or open, the
// planner's --png picture and export --output file, the map maker's map and map list
// and the headless device's snapshots each hold their old content or their new one,
// never a fragment, and the run says so in one line. Devices and pipes are written
// into, never replaced; links keep pointing where they did; a failed write to the
// standard output is an error.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "safety_support.h"

namespace fs = std::filesystem;

namespace {

using safety::has;
using safety::injection;
using safety::run_in;
using safety::slurp;
using safety::spill;
using safety::temporaries_of;
using safety::tool_result;
using safety::tool_run;

int lines_of(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// A PNG file is whole when it ends with its IEND chunk.
bool whole_png(const std::string& bytes) {
    const std::string trailer("IEND\xae\x42\x60\x82", 8);
    return bytes.size() > 8 + trailer.size() && bytes.compare(1, 3, "PNG") == 0 &&
           bytes.compare(bytes.size() - trailer.size(), trailer.size(), trailer) == 0;
}

// Three squares side by side, as TopoJSON counties: four map points on a map around
// 42.5 N 71.5 W.
const char* const counties_json = R"({"type": "Topology",
 "transform": {"scale": [0.5, 0.5], "translate": [-73, 42]},
 "objects": {"counties": {"type": "GeometryCollection", "geometries": [
   {"type": "Polygon", "arcs": [[2, 0]]}, {"type": "Polygon", "arcs": [[-1, 3, -2, 4]]},
   {"type": "Polygon", "arcs": [[1, 5]]}]}},
 "arcs": [[[2, 0], [0, 2]], [[4, 2], [0, -2]], [[2, 2], [-2, 0], [0, -2], [2, 0]], [[2, 0], [2, 0]],
          [[4, 2], [-2, 0]], [[4, 0], [2, 0], [0, 2], [-2, 0]]]})";

const char* const small_list =
    "145.01 A-BBS Here [FN42aa]~N1~\n"
    "145.01 B-node There [FN42ab]{0/200}*~N1~\n"
    "145.03 C-BBS Far <4200.00/07230.00>\n";

struct companions : ::testing::Test {
    fs::path top, work;

    void SetUp() override {
        char pattern[] = "/tmp/packetplan-companions-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        work = top / "work";
    }
    void TearDown() override { fs::remove_all(top); }

    // The sample data, with plan.ini made from sample.ini.
    void lay_out_sample() {
        fs::remove_all(work);
        fs::copy(SAMPLE_DATA, work, fs::copy_options::recursive);
        fs::copy_file(work / "sample.ini", work / "plan.ini");
    }

    // Runs the program with every Nth call failing (fail), then writing only part
    // (part), for every N until a run no longer reaches N, each time on the files
    // lay_out makes. After each run every file named holds its old or its new content
    // (that of a run without faults); the run ended with success_status when all are
    // new, and otherwise with another status and one line on standard error.
    void every_fault_leaves_old_or_new(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::function<void()>& lay_out, const std::vector<fs::path>& files,
                                       int success_status) {
        std::vector<std::string> old_content, new_content;
        lay_out();
        for (const fs::path& f : files) old_content.push_back(slurp(work / f));
        tool_result clean = run_in(work, program, arguments);
        ASSERT_EQ(clean.status, success_status) << clean.err;
        for (size_t i = 0; i < files.size(); ++i) {
            new_content.push_back(slurp(work / files[i]));
            ASSERT_NE(new_content[i], old_content[i]) << files[i];
        }
        fs::path report = top / "report";
        for (const char* mode : {"fail", "part"}) {
            int failed_runs = 0;
            for (long n = 1;; ++n) {
                SCOPED_TRACE(testing::Message() << mode << " at call " << n);
                lay_out();
                fs::remove(report);
                tool_result r = run_in(work, program, arguments, injection(n, mode, report));
                bool all_new = true;
                for (size_t i = 0; i < files.size(); ++i) {
                    std::string now = slurp(work / files[i]);
                    ASSERT_TRUE(now == old_content[i] || now == new_content[i])
                        << "a damaged " << files[i] << " of " << now.size() << " bytes";
                    all_new = all_new && now == new_content[i];
                    EXPECT_EQ(temporaries_of(work / files[i]), std::vector<std::string>{}) << "a temporary file is left";
                }
                EXPECT_FALSE(has(r.err, "libpng") || has(r.err, "Write Error")) << r.err;
                if (r.status == success_status) {
                    EXPECT_TRUE(all_new) << "success said, but a file is old\n" << r.err;
                } else {
                    ++failed_runs;
                    EXPECT_FALSE(all_new) << "status " << r.status << " though every file is new\n" << r.err;
                    EXPECT_EQ(lines_of(r.err), 1) << "not one line on the standard error stream:\n" << r.err;
                }
                if (!has(slurp(report), "reached")) {
                    EXPECT_TRUE(all_new);
                    break;
                }
                ASSERT_LT(n, 1000) << "the runs never stop reaching the fault";
            }
            if (std::string(mode) == "fail") {
                EXPECT_GT(failed_runs, 0);
            }
        }
    }
};

TEST_F(companions, the_planners_picture_is_old_or_new_after_any_fault) {
    every_fault_leaves_old_or_new(
        CHECK, {"clashes", "--png", "clashes.png"},
        [&] {
            lay_out_sample();
            spill(work / "clashes.png", "the picture of last week");
        },
        {"clashes.png"}, 1);
    EXPECT_TRUE(whole_png(slurp(work / "clashes.png")));
}

TEST_F(companions, the_planners_export_is_old_or_new_after_any_fault) {
    every_fault_leaves_old_or_new(
        CHECK, {"export", "--format", "kml", "--output", "network.kml"},
        [&] {
            lay_out_sample();
            spill(work / "network.kml", "the export of last week");
        },
        {"network.kml"}, 0);
}

TEST_F(companions, the_planners_web_page_is_old_or_new_after_any_fault) {
    every_fault_leaves_old_or_new(
        CHECK, {"export", "--format", "html", "--output", "network.html"},
        [&] {
            lay_out_sample();
            spill(work / "network.html", "the page of last week");
        },
        {"network.html"}, 0);
}

TEST_F(companions, the_map_makers_map_and_list_are_old_or_new_after_any_fault) {
    every_fault_leaves_old_or_new(
        MKMAP, {"--centre", "42.5,71.5", "--radius", "60", "-o", "hills.map", "--counties", "counties.json",
                "--map-list", "maplist.usa"},
        [&] {
            fs::remove_all(work);
            fs::create_directories(work);
            spill(work / "counties.json", counties_json);
            spill(work / "hills.map", "the map of last week\n");
            spill(work / "maplist.usa", "* ours\nworld.map,0,0,6000\n");
        },
        {"hills.map", "maplist.usa"}, 0);
}

TEST_F(companions, a_snapshot_is_old_or_whole_after_any_fault) {
    fs::path report = top / "report";
    const std::string old_png = "the snapshot of last week";
    for (const char* mode : {"fail", "part"}) {
        for (long n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << mode << " at call " << n);
            fs::remove_all(work);
            fs::create_directories(work / "snaps");
            for (const char* name : {"neweng.map", "plan.ini", "twometer.pln"})
                fs::copy_file(fs::path(GOLDEN_DIR) / "add_and_sort" / "files" / name, work / name);
            spill(top / "keys", "wait 300\nkey Space\nkey Space\nkey Escape\n");  // out of the faults' way
            spill(work / "snaps" / "end.png", old_png);
            fs::remove(report);
            tool_result r = run_in(work, HEADLESS, {"--keys", (top / "keys").string(), "--snaps", "snaps"}, injection(n, mode, report));
            std::string png = slurp(work / "snaps" / "end.png");
            EXPECT_TRUE(png == old_png || whole_png(png)) << "a damaged picture of " << png.size() << " bytes";
            EXPECT_EQ(temporaries_of(work / "snaps" / "end.png"), std::vector<std::string>{});
            EXPECT_FALSE(has(r.err, "libpng") || has(r.err, "Write Error")) << r.err;
            if (png == old_png) {
                EXPECT_TRUE(has(r.err, "packetplan-headless: cannot write the snapshot snaps/end.png")) << r.err;
            }
            if (!has(slurp(report), "reached")) {
                EXPECT_TRUE(whole_png(png));
                break;
            }
            ASSERT_LT(n, 1000);
        }
    }
}

// Writers of one output side by side, again and again, two and then four at once, each
// writing its own content: every one says it made the file, a reader meanwhile sees
// the old file or a whole new one, and what stays is one writer's whole file, with no
// temporary file beside it.
TEST_F(companions, writers_of_one_output_side_by_side_each_tell_the_truth) {
    lay_out_sample();
    spill(work / "counties.json", counties_json);
    spill(work / "small.pln", small_list);
    struct {
        const char* output;
        int success_status;
        std::vector<tool_run> writers;  // four, each making a content of its own
    } outputs[] = {
        {"same.png", 1,
         {{CHECK, {"clashes", "--png", "same.png", "--zoom", "0.5"}},
          {CHECK, {"clashes", "--png", "same.png", "--zoom", "1"}},
          {CHECK, {"clashes", "--png", "same.png", "--zoom", "2"}},
          {CHECK, {"clashes", "--png", "same.png", "--zoom", "4"}}}},
        {"same.out", 0,
         {{CHECK, {"export", "--format", "geojson", "--output", "same.out"}},
          {CHECK, {"export", "--format", "kml", "--output", "same.out"}},
          {CHECK, {"export", "--format", "csv", "--output", "same.out"}},
          {CHECK, {"--list", "small.pln", "export", "--format", "kml", "--output", "same.out"}}}},
        {"same.map", 0,
         {{MKMAP, {"--centre", "42.5,71.5", "--radius", "60", "-o", "same.map", "--counties", "counties.json"}},
          {MKMAP, {"--centre", "42.5,71.5", "--radius", "70", "-o", "same.map", "--counties", "counties.json"}},
          {MKMAP, {"--centre", "42.5,71.5", "--radius", "80", "-o", "same.map", "--counties", "counties.json"}},
          {MKMAP, {"--centre", "42.5,71.5", "--radius", "90", "-o", "same.map", "--counties", "counties.json"}}}},
    };
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.output);
        std::vector<std::string> contents;
        for (const tool_run& w : o.writers) {
            tool_result alone = run_in(work, w.program, w.arguments);
            ASSERT_EQ(alone.status, o.success_status) << alone.err;
            contents.push_back(slurp(work / o.output));
        }
        for (size_t i = 0; i < contents.size(); ++i)
            for (size_t j = i + 1; j < contents.size(); ++j) ASSERT_NE(contents[i], contents[j]) << i << " and " << j;
        for (size_t together : {2, 4}) {
            std::vector<tool_run> writers(o.writers.begin(), o.writers.begin() + together);
            int failures = 0;
            for (int round = 0; round < 200 && failures < 5; ++round) {
                SCOPED_TRACE(testing::Message() << together << " writers, round " << round);
                const std::string old_content = "the file of last week";
                spill(work / o.output, old_content);
                // a reader meanwhile sees the old file or a writer's whole one, never less
                std::atomic<bool> done{false};
                std::atomic<int> partial{0};
                std::thread reader([&] {
                    while (!done) {
                        std::string seen = slurp(work / o.output);
                        if (seen != old_content && std::find(contents.begin(), contents.end(), seen) == contents.end())
                            ++partial;
                    }
                });
                std::vector<tool_result> results = safety::run_together(work, writers);
                done = true;
                reader.join();
                EXPECT_EQ(partial, 0) << "a reader saw a file that was neither the old one nor a writer's whole one";
                ASSERT_EQ(results.size(), together);
                for (const tool_result& r : results) {
                    if (r.status != o.success_status || !r.err.empty()) ++failures;
                    EXPECT_EQ(r.status, o.success_status) << r.err;
                    EXPECT_EQ(r.err, "");
                }
                std::string now = slurp(work / o.output);
                EXPECT_NE(std::find(contents.begin(), contents.begin() + together, now), contents.begin() + together)
                    << "the file is no writer's whole content: " << now.size() << " bytes";
                EXPECT_EQ(temporaries_of(work / o.output), std::vector<std::string>{});
            }
        }
    }
}

// A full standard output is an error of every command in every format, told once.
TEST_F(companions, a_failed_write_to_the_standard_output_is_status_2_and_one_line) {
    lay_out_sample();
    std::vector<std::vector<std::string>> runs = {{"--help"}, {"--version"}};
    for (const char* format : {"text", "csv", "json"})
        for (std::vector<std::string> command : {std::vector<std::string>{"lint"}, {"clashes"}, {"links"}, {"channel", "home"}})
            runs.push_back({"--format", format, command[0], command.back()});
    for (const char* format : {"geojson", "kml", "csv", "html"}) runs.push_back({"--format", format, "export"});
    for (std::vector<std::string>& arguments : runs) {
        if (arguments.size() == 4 && arguments[2] == arguments[3]) arguments.pop_back();
        std::string shown;
        for (const std::string& a : arguments) shown += a + " ";
        SCOPED_TRACE(shown);
        tool_result r = run_in(work, CHECK, arguments, {}, "/dev/full");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "packetplan-check: cannot write the standard output: No space left on device\n");
    }
}

TEST_F(companions, export_writes_into_a_pipe_or_a_device_and_never_replaces_it) {
    fs::create_directories(work);
    spill(work / "list.pln", small_list);
    tool_result expected = run_in(work, CHECK, {"--list", "list.pln", "export"});
    ASSERT_EQ(expected.status, 0) << expected.err;
    ASSERT_GT(expected.out.size(), 100u);

    // a pipe: a reader holds it open, so the export's open does not wait
    ASSERT_EQ(mkfifo((work / "pipe").c_str(), 0600), 0);
    int reader = open((work / "pipe").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    tool_result r = run_in(work, CHECK, {"--list", "list.pln", "export", "--output", "pipe"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_fifo(work / "pipe")) << "the pipe was replaced by a file";
    std::string got(65536, '\0');
    ssize_t n = read(reader, got.data(), got.size());
    close(reader);
    EXPECT_EQ(got.substr(0, n > 0 ? static_cast<size_t>(n) : 0), expected.out);

    // "-" is the standard output; an empty name is a mistake
    r = run_in(work, CHECK, {"--list", "list.pln", "export", "--output", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected.out);
    EXPECT_FALSE(fs::exists(work / "-"));
    r = run_in(work, CHECK, {"--list", "list.pln", "export", "--output", ""});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "packetplan-check: --output needs a file name (- for the standard output)\n");

    // Device nodes of the test's own, never the system's: a program that replaced what
    // it names would replace them. The null device is written into, and a full one is
    // a failure of the write, said once; both stay device nodes.
    if (mknod((work / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod((work / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making a device node needs root (CI runs as root)";
    r = run_in(work, CHECK, {"--list", "list.pln", "export", "--output", "null"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_character_file(work / "null")) << "the device node was replaced by a file";
    r = run_in(work, CHECK, {"--list", "list.pln", "export", "--output", "full"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "packetplan-check: cannot write full: No space left on device\n");
    EXPECT_TRUE(fs::is_character_file(work / "full")) << "the device node was replaced by a file";
}

TEST_F(companions, the_map_maker_keeps_mode_owner_and_links_and_writes_through_no_planted_link) {
    fs::create_directories(work / "lists");
    spill(work / "counties.json", counties_json);
    spill(work / "hills.map", "the map of last week\n");
    chmod((work / "hills.map").c_str(), 0640);
    bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown((work / "hills.map").c_str(), 1234, 5678), 0);
    }
    spill(work / "lists" / "maplist.usa", "* ours\nworld.map,0,0,6000\n");
    fs::create_symlink("lists/maplist.usa", work / "maplist.usa");
    // links planted where the map maker wrote its temporary files, and where ours go
    spill(top / "victim", "not the map maker's");
    for (const char* name : {"hills.map.new", "maplist.usa.new", ".hills.map.packetplan-tmp",
                             "lists/.maplist.usa.packetplan-tmp", ".hills.map.packetplan-tmp.AAAAAA",
                             "lists/.maplist.usa.packetplan-tmp.zzzzzz"})
        fs::create_symlink(top / "victim", work / name);

    tool_result r = run_in(work, MKMAP, {"--centre", "42.5,71.5", "--radius", "60", "-o", "hills.map", "--counties",
                                         "counties.json", "--map-list", "maplist.usa"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(top / "victim"), "not the map maker's");
    EXPECT_TRUE(fs::is_symlink(work / ".hills.map.packetplan-tmp.AAAAAA")) << "a link that is not ours was removed";
    EXPECT_TRUE(has(slurp(work / "hills.map"), "0,-1\nplaces\n"));
    struct stat st;
    ASSERT_EQ(lstat((work / "hills.map").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 5678u);
    }
    EXPECT_TRUE(fs::is_symlink(work / "maplist.usa")) << "the map list's link was replaced by a file";
    EXPECT_EQ(slurp(work / "lists" / "maplist.usa"), "* ours\nworld.map,0,0,6000\nhills.map,42.5000,71.5000,60\n");
}

}  // namespace
