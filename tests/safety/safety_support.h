// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the safety tests: files read and written whole, a program run in a
// directory of its own with the fault injection preloaded, and texts searched.
#pragma once

#include <fcntl.h>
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

// The entries beside path whose names begin with its temporary prefix
// (".NAME.packetplan-tmp"): what the replacements of path left there.
inline std::vector<std::string> temporaries_of(const fs::path& path) {
    std::vector<std::string> found;
    std::string prefix = "." + path.filename().string() + ".packetplan-tmp";
    fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(directory)) return found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(name);
    }
    return found;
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

// A program and its arguments.
struct tool_run {
    std::string program;
    std::vector<std::string> arguments;
};

// Runs the programs side by side in work: each is forked and waits until all are, then
// all are let go at once; the results in the order given. Everything is made ready
// before the forks, so that a child calls only what is safe after a fork while the
// test's other threads run.
inline std::vector<tool_result> run_together(const fs::path& work, const std::vector<tool_run>& runs) {
    fs::path scratch = work.parent_path() / (work.filename().string() + "-together");
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::vector<std::string> outs, errs;
    std::vector<std::vector<char*>> argvs;
    for (size_t i = 0; i < runs.size(); ++i) {
        outs.push_back((scratch / ("out" + std::to_string(i))).string());
        errs.push_back((scratch / ("err" + std::to_string(i))).string());
        argvs.push_back({const_cast<char*>(runs[i].program.c_str())});
        for (const std::string& a : runs[i].arguments) argvs.back().push_back(const_cast<char*>(a.c_str()));
        argvs.back().push_back(nullptr);
    }
    int gate[2];
    if (pipe(gate) != 0) return {};
    std::vector<pid_t> pids;
    for (size_t i = 0; i < runs.size(); ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            char byte;
            if (read(gate[0], &byte, 1) != 0) _exit(123);  // the gate opens when the parent closes it
            int out = open(outs[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(errs[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(121);
            if (chdir(work.c_str()) != 0) _exit(120);
            execv(argvs[i][0], argvs[i].data());
            _exit(122);
        }
        pids.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    std::vector<tool_result> results;
    for (size_t i = 0; i < pids.size(); ++i) {
        int status = 0;
        waitpid(pids[i], &status, 0);
        results.push_back({WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), slurp(outs[i]), slurp(errs[i])});
    }
    fs::remove_all(scratch);
    return results;
}

}  // namespace safety
