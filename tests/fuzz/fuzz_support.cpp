// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/state.h"
#include "platform/console.h"
#include "platform/device_script.h"
#include "platform/end.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "program/startup.h"

void end_program(int exit_code) {
    if (state.link_file) fclose(state.link_file);
    if (state.map_file) fclose(state.map_file);
    state.link_file = state.map_file = nullptr;
    throw fuzz_exit{exit_code};
}

namespace {

// In memory where there is a tmpfs, so that the program's fsync costs nothing.
void enter_own_directory() {
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    pattern += "/packetplan-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) abort();
    // Gone when the run ends, so that runs do not fill the memory a tmpfs holds.
    static std::string made = pattern;
    std::atexit([] { std::filesystem::remove_all(made); });
    if (!set_graphics_mode()) abort();
}

// The keys of the program: cursor and zoom keys, the display modes, the circles,
// the query, the addition and its answers, help, the frequency plan and Escape.
const struct {
    int ascii, scan;
} program_keys[] = {
    {0, 72}, {0, 80}, {0, 75}, {0, 77}, {0, 73}, {0, 81}, {0, 71}, {32, 57}, {13, 28}, {27, 1},
    {'+', 13}, {'-', 12}, {'b', 48}, {'n', 49}, {'s', 31}, {'y', 21}, {'l', 38}, {'d', 32}, {'L', 38},
    {'p', 25}, {'r', 19}, {'g', 34}, {'?', 53}, {'i', 23}, {'f', 33}, {'h', 35}, {'c', 46}, {'m', 50},
    {'A', 30}, {'N', 49}, {'Y', 21}, {'x', 45}, {'{', 26}, {8, 14},
};

}  // namespace

void fuzz_reset(const std::string& keys) {
    static bool ready = (enter_own_directory(), true);
    (void)ready;
    if (state.link_file) fclose(state.link_file);
    if (state.map_file) fclose(state.map_file);
    state = program_state{};
    reset_graphics();
    reset_console();
    script_set_snaps_dir("no-snapshots-here");
    std::string error;
    if (!script_reset(keys, "2026-12-22T12:00:00", error)) abort();
}

// By the system's calls: a stream's buffer and locale took a sixth of the map target's
// time for its three small files an input. Written over and then cut to its length, not
// emptied first: emptying a file frees its pages, and that took a twentieth.
void fuzz_write(const char* name, const std::string& content) {
    int fd = open(name, O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return;
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (ftruncate(fd, static_cast<off_t>(done)) != 0) abort();
    close(fd);
}

const std::string& fuzz_sample(const char* name) {
    static std::map<std::string, std::string> read;
    auto found = read.find(name);
    if (found != read.end()) return found->second;
    std::ifstream in(std::string(SAMPLE_DIR) + "/" + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return read[name] = buffer.str();
}

std::string fuzz_small_map(const char* name) {
    const std::string& map = fuzz_sample(name);
    size_t end = 0;
    for (int line = 0; line < 80 && end != std::string::npos; ++line) end = map.find('\n', end + 1);
    return map.substr(0, end == std::string::npos ? map.size() : end + 1);
}

std::string fuzz_keys(FuzzedDataProvider& input, size_t max_keys) {
    std::string script;
    size_t count = input.ConsumeIntegralInRange<size_t>(0, max_keys);
    const size_t choices = sizeof program_keys / sizeof program_keys[0];
    for (size_t i = 0; i < count; ++i) {
        const auto& key = program_keys[input.ConsumeIntegralInRange<size_t>(0, choices - 1)];
        script += "raw " + std::to_string(key.ascii) + " " + std::to_string(key.scan) + "\n";
    }
    return script;
}

void fuzz_start_viewer() {
    load_start_files("packetplan");
    clear_screen(0);
    open_link_scratch();
}
