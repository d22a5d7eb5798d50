// SPDX-License-Identifier: GPL-3.0-or-later
// The promise about the user's files, tested on whole runs of packetplan-headless:
// after any failure at any moment of an addition or of the sort (a failing or partial
// write, flush, close, fsync, rename or open; a full disk; the process killed) the
// server list is byte for byte the old list, the list with the record added, or that
// list sorted; the screen and the standard error stream say which; a file the program
// creates exists only complete; and the next start runs normally.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "safety_support.h"

namespace fs = std::filesystem;

namespace {

using safety::has;
using safety::injection;
using safety::slurp;
using safety::spill;
using safety::temporaries_of;

// An addition south of home on 144.91 (a snapshot right after the confirmation), a
// key that closes a refusal and does nothing on the map, and Escape, which sorts.
const char* const add_and_sort_keys =
    "wait 300\nkey Space\nkey Space\nkey Down\nkey Down\nkey Down\nkey i\ntype K1NEW\nkey Return\n"
    "type Newtown\nkey Return\nkey y\nsnap after\nkey x\nkey Escape\n";
const char* const add_keys =
    "wait 300\nkey Space\nkey Space\nkey Down\nkey Down\nkey Down\nkey i\ntype K1NEW\nkey Return\n"
    "type Newtown\nkey Return\nkey y\nsnap after\n";
const char* const start_and_leave_keys = "wait 300\nkey Space\nkey Space\nkey Escape\n";

struct run_result {
    int status;
    std::string error;  // the standard error stream
    std::string after;  // the snapshot taken after the confirmation, when the run got there
    std::string end;
};

// Runs packetplan-headless in work with the keys, and the fault injection set by env
// ("NAME=VALUE" words) when there are any.
run_result run_headless(const fs::path& work, const std::string& keys, const std::vector<std::string>& env = {}) {
    fs::path scratch = work.parent_path() / (work.filename().string() + "-run");
    fs::remove_all(scratch);
    fs::create_directories(scratch / "snaps");
    spill(scratch / "keys", keys);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(work.c_str()) != 0) _exit(120);
        if (!freopen((scratch / "stderr").c_str(), "w", stderr)) _exit(121);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::string keys_path = (scratch / "keys").string(), snaps = (scratch / "snaps").string();
        execl(HEADLESS, HEADLESS, "--keys", keys_path.c_str(), "--snaps", snaps.c_str(), static_cast<char*>(nullptr));
        _exit(122);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run_result r{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), slurp(scratch / "stderr"),
                 slurp(scratch / "snaps" / "after.txt"), slurp(scratch / "snaps" / "end.txt")};
    fs::remove_all(scratch);
    return r;
}

// A private directory holding the program's files: the small map and plan.ini of the
// add_and_sort golden case, and a server list.
struct safety_test : ::testing::Test {
    fs::path top, work;
    std::string old_list, added_list, sorted_list;

    void SetUp() override {
        char pattern[] = "/tmp/packetplan-safety-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        work = top / "work";
    }
    void TearDown() override {
        umount2(work.c_str(), MNT_DETACH);
        fs::remove_all(top);
    }

    void lay_out(const std::string& list) {
        fs::remove_all(work);
        fs::create_directories(work);
        for (const char* name : {"neweng.map", "plan.ini"})
            fs::copy_file(fs::path(GOLDEN_DIR) / "add_and_sort" / "files" / name, work / name);
        spill(work / "twometer.pln", list);
    }

    // The three lists a run may leave, from runs without faults.
    void learn_outcomes(const std::string& list) {
        old_list = list;
        lay_out(list);
        ASSERT_EQ(run_headless(work, add_keys).status, 3);
        added_list = slurp(work / "twometer.pln");
        lay_out(list);
        ASSERT_EQ(run_headless(work, add_and_sort_keys).status, 0);
        sorted_list = slurp(work / "twometer.pln");
        ASSERT_NE(added_list, old_list);
        ASSERT_NE(sorted_list, added_list);
    }

    // The list is one of the three, and what the run showed says which.
    void check_outcome(const run_result& r) {
        std::string list = slurp(work / "twometer.pln");
        ASSERT_TRUE(list == old_list || list == added_list || list == sorted_list) << "damaged list:\n" << list;
        EXPECT_EQ(temporaries_of(work / "twometer.pln"), std::vector<std::string>{});
        EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 3) << "status " << r.status << "\n" << r.error;
        bool refused = has(r.after, "Nothing was added");
        if (list == old_list) {
            // the run ended before the addition, or it said that nothing was added
            if (r.after.empty())
                EXPECT_NE(r.status, 0) << r.end;
            else
                EXPECT_TRUE(refused) << "nothing was added, but the screen says:\n" << r.after;
        } else {
            EXPECT_FALSE(refused) << "the list changed, but the screen says:\n" << r.after;
        }
        // a sort that was not done is told, and the run ends with status 1 then
        if (list == added_list) {
            EXPECT_NE(r.status, 0) << "the list was left unsorted, yet status 0\n" << r.error;
        }
        if (has(r.error, "Cannot sort twometer.pln")) {
            EXPECT_EQ(r.status, 1) << r.error;
        }
        if (list == sorted_list) {
            EXPECT_FALSE(has(r.error, "Cannot sort")) << r.error;
        }
    }
};

// Every Nth call failing, then every Nth call writing only part, until a run no
// longer reaches N; on a list with Unix and on one with DOS line ends.
struct injected_faults : safety_test, ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(injected_faults, leave_the_old_the_added_or_the_sorted_list) {
    auto [mode, dos] = GetParam();
    std::string list = slurp(fs::path(GOLDEN_DIR) / "add_and_sort" / "files" / "twometer.pln");
    if (dos) {
        std::string converted;
        for (char c : list) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
        list = converted + "\x1a";
    }
    learn_outcomes(list);
    if (dos) {
        // the record and the sorted lines in the list's own line ends, the Ctrl-Z last
        for (const std::string& l : {added_list, sorted_list}) {
            EXPECT_EQ(l.back(), '\x1a');
            for (size_t at = l.find('\n'); at != std::string::npos; at = l.find('\n', at + 1)) ASSERT_EQ(l[at - 1], '\r');
        }
    }
    fs::path report = top / "report";
    int reached_outcomes[3] = {0, 0, 0};
    for (long n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << mode << " at call " << n);
        lay_out(list);
        fs::remove(report);
        run_result r = run_headless(work, add_and_sort_keys, injection(n, mode, report));
        check_outcome(r);
        std::string list_now = slurp(work / "twometer.pln");
        ++reached_outcomes[list_now == old_list ? 0 : list_now == added_list ? 1 : 2];
        if (!has(slurp(report), "reached")) {
            EXPECT_EQ(list_now, sorted_list);
            break;
        }
        ASSERT_LT(n, 200) << "the runs never stop reaching the fault";
    }
    // the faults fell before, between and after the two writes of the list
    if (std::string(mode) == "fail") {
        EXPECT_GT(reached_outcomes[0], 0);
        EXPECT_GT(reached_outcomes[1], 0);
    }
    EXPECT_GT(reached_outcomes[2], 0);
}

// A list and a plan.ini that are symbolic links stand for the files they name, whether
// those exist or not: they are read, replaced and made there, the links stay, and a
// temporary file left beside the file named is removed at the next start.
TEST_F(safety_test, linked_files_are_kept_as_links_and_their_leftovers_removed) {
    std::string list = slurp(fs::path(GOLDEN_DIR) / "add_and_sort" / "files" / "twometer.pln");
    learn_outcomes(list);
    fs::path other = top / "other";
    auto link_list_to = [&](const char* target) {
        lay_out(list);
        fs::remove(work / "twometer.pln");
        fs::remove_all(other);
        fs::create_directories(other);
        fs::create_symlink(std::string("../other/") + target, work / "twometer.pln");
    };

    link_list_to("list.pln");
    spill(other / "list.pln", list);
    spill(other / ".list.pln.packetplan-tmp.k1ll3d", "145.01 HALF");  // left by a killed run
    run_result r = run_headless(work, start_and_leave_keys);
    EXPECT_EQ(r.status, 0) << r.end;
    EXPECT_EQ(temporaries_of(other / "list.pln"), std::vector<std::string>{}) << "the leftover beside the list stays";
    r = run_headless(work, add_and_sort_keys);
    EXPECT_EQ(r.status, 0) << r.error;
    EXPECT_TRUE(fs::is_symlink(work / "twometer.pln"));
    EXPECT_EQ(slurp(other / "list.pln"), sorted_list);

    // a link to a list not there yet: the list is made where it points
    link_list_to("new.pln");
    r = run_headless(work, "wait 300\nkey y\nkey Space\nkey Space\nkey Escape\n");
    EXPECT_EQ(r.status, 0) << r.end;
    EXPECT_TRUE(fs::is_symlink(work / "twometer.pln")) << "the link was replaced by a file";
    EXPECT_TRUE(has(slurp(other / "new.pln"), "145.79 NationalAPRS")) << slurp(other / "new.pln");

    // plan.ini likewise, made from sample.ini where its link points
    link_list_to("list.pln");
    spill(other / "list.pln", list);
    std::string plan = slurp(work / "plan.ini");
    fs::remove(work / "plan.ini");
    spill(work / "sample.ini", plan);
    fs::create_symlink("../other/plan.ini", work / "plan.ini");
    r = run_headless(work, start_and_leave_keys);
    EXPECT_EQ(r.status, 0) << r.end;
    EXPECT_TRUE(fs::is_symlink(work / "plan.ini")) << "the link was replaced by a file";
    EXPECT_EQ(slurp(other / "plan.ini"), plan);
}

INSTANTIATE_TEST_SUITE_P(modes, injected_faults,
                         ::testing::Combine(::testing::Values("fail", "part"), ::testing::Bool()),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param)) + (std::get<1>(test.param) ? "_dos" : "_unix");
                         });

// A 299-record list: killed at a random call of an addition and the sort, before or
// after it, then started again.
struct killed_runs : safety_test, ::testing::WithParamInterface<int> {};

TEST_P(killed_runs, leave_a_whole_list_and_the_next_start_runs_normally) {
    std::string list = "# a long list\n";
    for (int i = 0; i < 299; ++i) list += "145." + std::to_string(10 + (i * 37) % 89) + " S" + std::to_string(i) + " x [FN42ab]\n";
    learn_outcomes(list);
    fs::path report = top / "report";
    lay_out(list);
    run_headless(work, add_and_sort_keys, injection(0, "count", report));
    long calls = std::stol(slurp(report).substr(slurp(report).rfind("calls ") + 6));
    ASSERT_GT(calls, 10);
    std::mt19937 random(1000 + GetParam());
    for (int n = 0; n < 25; ++n) {
        long at = std::uniform_int_distribution<long>(1, calls)(random);
        const char* mode = n % 2 ? "kill" : "kill_after";
        SCOPED_TRACE(testing::Message() << mode << " at call " << at << " of " << calls);
        lay_out(list);
        fs::remove(report);
        run_result killed = run_headless(work, add_and_sort_keys, injection(at, mode, report));
        ASSERT_EQ(killed.status, 128 + SIGKILL);
        std::string left = slurp(work / "twometer.pln");
        ASSERT_TRUE(left == old_list || left == added_list || left == sorted_list) << "damaged list";
        run_result next = run_headless(work, start_and_leave_keys);
        EXPECT_EQ(next.status, 0) << next.end;
        EXPECT_EQ(temporaries_of(work / "twometer.pln"), std::vector<std::string>{});
        EXPECT_EQ(slurp(work / "twometer.pln"), left);
    }
}

INSTANTIATE_TEST_SUITE_P(shards, killed_runs, ::testing::Range(0, 4));

// A tiny tmpfs, filled so that only `free_pages` pages remain.
struct full_disk : safety_test {
    bool mount_small_disk() {
        fs::create_directories(work);
        return mount("tmpfs", work.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    void fill(int free_pages) {
        struct statvfs st;
        ASSERT_EQ(statvfs(work.c_str(), &st), 0);
        long long room = static_cast<long long>(st.f_bavail) * st.f_bsize - free_pages * 4096LL;
        std::ofstream filler(work / "filler", std::ios::binary);
        filler << std::string(static_cast<size_t>(room > 0 ? room : 0), 'x');
        filler.close();
        ASSERT_EQ(statvfs(work.c_str(), &st), 0);
        ASSERT_EQ(static_cast<long long>(st.f_bavail) * st.f_bsize, free_pages * 4096LL);
    }
    void lay_out_on_disk(const std::string& list, bool with_list = true) {
        for (const char* name : {"neweng.map", "plan.ini"})
            fs::copy_file(fs::path(GOLDEN_DIR) / "add_and_sort" / "files" / name, work / name,
                          fs::copy_options::overwrite_existing);
        if (with_list) spill(work / "twometer.pln", list);
    }
};

TEST_F(full_disk, refuses_the_addition_reports_the_sort_and_creates_nothing_part_made) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting the small tmpfs needs root (CI runs as root)";
    std::string list = slurp(fs::path(GOLDEN_DIR) / "add_and_sort" / "files" / "twometer.pln");
    learn_outcomes(list);
    fs::remove_all(work);
    ASSERT_TRUE(mount_small_disk()) << "cannot mount a tmpfs: " << strerror(errno);

    // no room at all: the addition is refused with the system's reason
    lay_out_on_disk(list);
    fill(0);
    run_result r = run_headless(work, add_and_sort_keys);
    EXPECT_TRUE(has(r.after, "twometer.pln: No space left on device. Nothing was added")) << r.after;
    EXPECT_EQ(slurp(work / "twometer.pln"), old_list);
    EXPECT_EQ(temporaries_of(work / "twometer.pln"), std::vector<std::string>{});
    EXPECT_EQ(r.status, 0);

    // room for the addition but not for the sort's scratch files: the sort says so
    fs::remove(work / "filler");
    lay_out_on_disk(list);
    for (const char* scratch : {"sort.one", "sort.two", "link.lst"}) fs::remove(work / scratch);
    fill(1);
    r = run_headless(work, add_and_sort_keys);
    EXPECT_FALSE(has(r.after, "Nothing was added")) << r.after;
    EXPECT_EQ(slurp(work / "twometer.pln"), added_list);
    EXPECT_TRUE(has(r.error, "Cannot sort twometer.pln: No space left on device. It stays as it was.")) << r.error;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(temporaries_of(work / "twometer.pln"), std::vector<std::string>{});

    // plan.ini to be made from sample.ini: it is not made, and the message says why
    fs::remove(work / "filler");
    fs::remove(work / "plan.ini");
    spill(work / "sample.ini", "FN42li {0/35} neweng.map\n");
    fill(0);
    r = run_headless(work, start_and_leave_keys);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.end, "Cannot make plan.ini from sample.ini: No space left on device")) << r.end;
    EXPECT_FALSE(fs::exists(work / "plan.ini"));
    EXPECT_EQ(temporaries_of(work / "plan.ini"), std::vector<std::string>{});

    // a missing list to be created: it is not, and the message says why
    fs::remove(work / "filler");
    fs::remove(work / "sample.ini");
    fs::remove(work / "twometer.pln");
    lay_out_on_disk(list, false);
    fill(0);
    r = run_headless(work, "wait 300\nkey y\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.end, "Cannot create file twometer.pln: No space left on device.")) << r.end;
    EXPECT_FALSE(fs::exists(work / "twometer.pln"));
    EXPECT_EQ(temporaries_of(work / "twometer.pln"), std::vector<std::string>{});
}

}  // namespace
