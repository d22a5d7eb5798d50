// SPDX-License-Identifier: GPL-3.0-or-later
// One pass of the redraw cycle on a map at the point limit: 4000 point lines in 80
// polylines that wander over the screen, and 300 place names, drawn at zoom 1
// (everything on the screen) and at zoom 0.125 (the middle eighth enlarged). The names
// come in sizes 2 to 256, either as on a real map (each size half as many places as
// the one below it) or all sizes equally many (about 180 names on the screen at zoom 1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/state.h"
#include "core/text.h"
#include "platform/device_script.h"
#include "platform/graphics.h"
#include "program/redraw.h"
#include "program/startup.h"

namespace {

const int polylines = 80, points_per_polyline = 50, places = 300;

std::string work_directory;  // made by the first benchmark, removed at the end

// A small fixed pseudo-random sequence, so that every run draws the same map.
uint32_t next_random(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// 240 map pixels a degree; home (FN42li) lies at map pixel (639, 479), the screen
// centre at the start-up pan.
std::string make_map(bool sizes_alike) {
    std::string map = "44.35\n73.704167\n240\n42.354167\n71.041667\n60\n0\nbenchmark map\n0,0\n14 ,\n";
    uint32_t seed = 12345;
    char line[80];
    for (int p = 0; p < polylines; ++p) {
        if (p > 0) {
            snprintf(line, sizeof line, "0,0\n%d ,\n", 9 + p % 6);
            map += line;
        }
        int x = 330 + static_cast<int>(next_random(seed) % 620), y = 250 + static_cast<int>(next_random(seed) % 460);
        for (int i = 0; i < points_per_polyline; ++i) {
            x += static_cast<int>(next_random(seed) % 17) - 8;
            y += static_cast<int>(next_random(seed) % 17) - 8;
            snprintf(line, sizeof line, "%d, %d\n", x, y);
            map += line;
        }
    }
    map += " 0,-1\nplaces\n";
    for (int i = 0; i < places; ++i) {
        double lat = 42.354167 + (static_cast<int>(next_random(seed) % 2000) - 1000) / 1000.0;
        double lon = 71.041667 + (static_cast<int>(next_random(seed) % 2600) - 1300) / 1000.0;
        int size_class = 0;
        if (sizes_alike)
            size_class = static_cast<int>(next_random(seed) % 8);
        else
            while (size_class < 7 && next_random(seed) % 2) ++size_class;
        snprintf(line, sizeof line, "Place %d,%.4f,%.4f,%d\n", i, lat, lon, 2 << size_class);
        map += line;
    }
    return map;
}

// A working directory of its own with both maps, and the program as start-up leaves it.
void set_up_program() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    char pattern[] = "/tmp/packetplan-bench-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
    work_directory = pattern;
    std::ofstream("real.map") << make_map(false);
    std::ofstream("alike.map") << make_map(true);
    std::string error;
    if (!script_reset("", "2026-12-22T12:00:00", error) || !set_graphics_mode()) abort();
    measure_screen();
    place_start_view();
    copy_text(state.home_location_text, "FN42li");
    state.home_is_grid = 1;
    state.link_file = tmpfile();
}

void redraw_pass_at_zoom(benchmark::State& bench) {
    set_up_program();
    copy_text(state.map_path, bench.range(1) ? "alike.map" : "real.map");
    if (state.map_file) fclose(state.map_file);
    state.map_file = nullptr;
    state.zoom = 1.0f / static_cast<float>(bench.range(0));
    state.pan_x = 639;
    state.pan_y = 479;
    state.centre_on_home = 0;
    for (auto _ : bench) redraw_pass();
}

}  // namespace

BENCHMARK(redraw_pass_at_zoom)
    ->ArgNames({"zoom_in", "sizes_alike"})
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!work_directory.empty()) std::filesystem::remove_all(work_directory);
}
