// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/state.h"
#include "platform/console.h"
#include "platform/device_script.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "program/startup.h"

namespace fs = std::filesystem;

void program_test::SetUp() {
    previous_directory = fs::current_path();
    char pattern[] = "/tmp/packetplan-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    fs::current_path(directory);
    state = program_state{};
    set_keys("");
    static bool opened = set_graphics_mode();
    ASSERT_TRUE(opened);
    reset_graphics();
    reset_console();
    script_set_snaps_dir(directory);
}

void program_test::TearDown() {
    if (state.link_file) fclose(state.link_file);
    if (state.map_file) fclose(state.map_file);
    state.link_file = state.map_file = nullptr;
    fs::current_path(previous_directory);
    fs::remove_all(directory);
}

void program_test::set_keys(const std::string& script, const std::string& start) {
    std::string error;
    ASSERT_TRUE(script_reset(script, start, error)) << error;
}

void program_test::write_file(const std::string& name, const std::string& content) {
    fs::path path = fs::path(directory) / name;
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string program_test::read_file(const std::string& name) {
    std::ifstream in(fs::path(directory) / name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool program_test::file_exists(const std::string& name) { return fs::exists(fs::path(directory) / name); }

void viewer_test::SetUp() {
    program_test::SetUp();
    measure_screen();
    place_start_view();
}

void viewer_test::use_example_map_header() {
    state.map_ref_lat = 45;
    state.map_ref_lon = 74;
    state.map_scale = 200;
}

void viewer_test::write_lines(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    write_file(name, text);
}

namespace {
std::string nth_line(const std::string& text, int row) {
    std::istringstream lines(text);
    std::string line;
    for (int i = 1; i <= row; ++i)
        if (!std::getline(lines, line)) return "";
    return line;
}
}  // namespace

std::string screen_row(int row) { return nth_line(screen_text(false), row); }

std::string screen_row_colours(int row) { return nth_line(screen_text(true), row); }

int pixel(int x, int y) { return screen.pixels[y][x]; }

int count_pixels(int colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += screen.pixels[y][x] == colour;
    return n;
}

const draw_font& loaded_font() {
    static draw_font font;
    static bool loaded = [] {
        char reason[200];
        return load_font(font, reason, sizeof reason);
    }();
    EXPECT_TRUE(loaded);
    return font;
}
