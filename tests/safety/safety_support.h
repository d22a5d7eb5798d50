// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the safety tests: files read and written whole, a program run in a
// directory of its own with the fault injection preloaded, and texts searched.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace safety {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline void spill(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

inline bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The environment that makes the Nth call fail (mode fail or part), be met by SIGKILL
// (kill, kill_after) or only be counted (count), with the report file it writes.
inline std::vector<std::string> injection(long at, const std::string& mode, const fs::path& report) {
    return {"LD_PRELOAD=" INJECT, "PACKETPLAN_FAULT_AT=" + std::to_string(at), "PACKETPLAN_FAULT_MODE=" + mode,
            "PACKETPLAN_FAULT_REPORT=" + report.string()};
}

struct tool_result {
    int status;  // the exit status, or 128 + the signal that ended it
    std::string out, err;
};

// Runs program with its arguments in work, standard output to out_path (a file of
// scratch when empty) and standard error kept, with the environment words env.
inline tool_result run_in(const fs::path& work, const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& env = {}, const std::string& out_path = "") {
    fs::path scratch = work.parent_path() / (work.filename().string() + "-tool");
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::string out = out_path.empty() ? (scratch / "out").string() : out_path;
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(work.c_str()) != 0) _exit(120);
        if (!freopen(out.c_str(), "w", stdout) || !freopen((scratch / "err").c_str(), "w", stderr)) _exit(121);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(122);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    tool_result r{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                  out_path.empty() ? slurp(scratch / "out") : "", slurp(scratch / "err")};
    fs::remove_all(scratch);
    return r;
}

}  // namespace safety
