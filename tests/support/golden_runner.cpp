// SPDX-License-Identifier: GPL-3.0-or-later
// Golden runs of packetplan-headless. Each directory under golden/ is one case:
//   keys      the key script
//   args      extra command-line words, one a line (optional)
//   status    the expected exit status (optional; 3, the script used up, when absent)
//   files/    the working directory the run starts in (optional)
//   expect/   snapshot files (NAME.txt, NAME.attr.txt) that must equal those of the run,
//             stderr for what it wrote to the standard error stream, and under
//             expect/files/ working-directory files as they must stand after it
// With GOLDEN_UPDATE=1 in the environment, expected files that differ (an empty file
// made for a new case, say) are written from the run instead, to be looked at.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(GOLDEN_DIR))
        if (entry.is_directory() && fs::exists(entry.path() / "keys")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

int run_headless(const fs::path& work, const fs::path& error_file, const std::vector<std::string>& words) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(work.c_str()) != 0) _exit(120);
        std::vector<char*> argv;
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        if (!freopen(error_file.c_str(), "w", stderr)) _exit(122);
        execv(HEADLESS, argv.data());
        _exit(121);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class golden : public ::testing::TestWithParam<std::string> {};

TEST_P(golden, run_matches_expected) {
    fs::path case_dir = fs::path(GOLDEN_DIR) / GetParam();
    char pattern[] = "/tmp/packetplan-golden-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path work = fs::path(pattern) / "work", snaps = fs::path(pattern) / "snaps";
    fs::create_directories(snaps);
    if (fs::exists(case_dir / "files"))
        fs::copy(case_dir / "files", work, fs::copy_options::recursive);
    else
        fs::create_directories(work);

    std::vector<std::string> words = {HEADLESS, "--keys", (case_dir / "keys").string(), "--snaps", snaps.string()};
    if (fs::exists(case_dir / "args")) {
        std::istringstream lines(slurp(case_dir / "args"));
        std::string line;
        while (std::getline(lines, line))
            if (!line.empty()) words.push_back(line);
    }
    int expected_status = 3;
    if (fs::exists(case_dir / "status")) expected_status = std::stoi(slurp(case_dir / "status"));
    int status = run_headless(work, snaps / "stderr", words);
    EXPECT_EQ(status, expected_status);

    bool update = getenv("GOLDEN_UPDATE") && std::string(getenv("GOLDEN_UPDATE")) == "1";
    fs::path expect = case_dir / "expect";
    ASSERT_TRUE(fs::exists(expect)) << "no expect/ directory in " << case_dir;
    for (const auto& entry : fs::recursive_directory_iterator(expect)) {
        if (!entry.is_regular_file()) continue;
        fs::path relative = fs::relative(entry.path(), expect);
        fs::path actual_path = *relative.begin() == "files" ? work / fs::relative(relative, "files") : snaps / relative;
        ASSERT_TRUE(fs::exists(actual_path)) << "the run wrote no " << relative;
        std::string actual = slurp(actual_path), wanted = slurp(entry.path());
        if (actual != wanted && update) {
            std::ofstream(entry.path(), std::ios::binary) << actual;
            continue;
        }
        EXPECT_EQ(actual, wanted) << "in " << relative << " of case " << GetParam();
    }
    fs::remove_all(pattern);
}

INSTANTIATE_TEST_SUITE_P(cases, golden, ::testing::ValuesIn(case_names()),
                         [](const auto& test) { return test.param; });

}  // namespace
