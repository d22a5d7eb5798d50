// SPDX-License-Identifier: GPL-3.0-or-later
// The worst redraw pass of the servers: a 4000-point map, 300 servers with coverage
// circles on, all of them in a LAN mode with link lists of three entries, linked in
// chains to their neighbours and in groups around a hub: groups of four give 1,273
// drawn links, groups of twelve 3,623.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/state.h"
#include "core/text.h"
#include "geo/geo.h"
#include "map/map_draw.h"
#include "platform/graphics.h"
#include "program/startup.h"
#include "servers/display_filter.h"
#include "servers/link_plot.h"
#include "servers/symbols.h"

namespace {

// A map of 40 polylines of 100 points each over the screen, in colour 11 so that the
// LAN modes draw them too.
void write_map(const char* path) {
    FILE* f = fopen(path, "w");
    fputs("45.0\n74.0\n200\n42.5\n71.5\n250\n0\nbench map\n0,0\n11 ,\n", f);
    srand(1);
    for (int polyline = 0; polyline < 40; ++polyline) {
        if (polyline > 0) fputs("0,0\n11 ,\n", f);
        int x = 330 + rand() % 620, y = 250 + rand() % 460;
        for (int point = 0; point < 100; ++point) {
            x += rand() % 21 - 10;
            y += rand() % 21 - 10;
            fprintf(f, "%d, %d\n", x, y);
        }
    }
    fputs("0,-1\nplaces\nBoston,42.36,71.06,100\n", f);
    fclose(f);
}

// 300 node records on a 20 x 15 lattice over the screen, in hub groups of group_size.
void load_servers_in_memory(int group_size) {
    for (int k = 0; k < 300; ++k) {
        grid_square_text square =
            grid_square_of(static_cast<float>(43.6 - (k / 20) * 0.15), static_cast<float>(72.3 - (k % 20) * 0.15));
        int group = k / group_size;
        char hub[8];
        if (k % group_size == 0)
            format_text(hub, "R%02d", group % 100);
        else
            format_text(hub, "R%02dx", group % 100);
        char location[35];
        format_text(location, "[%s]~L%03d,L%03d,%s~", square.text, k, k + 1, hub);
        char kind[35];
        format_text(kind, "K%dnode", k);
        copy_text(state.server_table[4 * k], "145.01");
        copy_text(state.server_table[4 * k + 1], kind);
        copy_text(state.server_table[4 * k + 2], "Town");
        copy_text(state.server_table[4 * k + 3], location);
    }
    state.server_string_count = 1200;
}

void servers_pass(benchmark::State& bench) {
    char directory[] = "/tmp/packetplan-bench-XXXXXX";
    if (!mkdtemp(directory) || chdir(directory) != 0 || !set_graphics_mode()) {
        bench.SkipWithError("no working directory or no graphics");
        return;
    }
    write_map("bench.map");
    copy_text(state.map_path, "bench.map");
    copy_text(state.home_location_text, "FN42li");
    state.home_is_grid = 1;
    measure_screen();
    place_start_view();
    state.centre_on_home = 0;
    state.coverage_circles_on = 1;
    copy_text(state.filter_mode, "node LANs");
    load_servers_in_memory(static_cast<int>(bench.range(0)));
    state.link_file = fopen("link.lst", "w+");

    for (auto _ : bench) {
        rewind(state.link_file);
        load_and_draw_map();
        draw_servers();
        draw_home_and_circles();
        plot_links();
    }
    fclose(state.link_file);
    state.link_file = nullptr;
    if (state.map_file) fclose(state.map_file);
    state.map_file = nullptr;
    std::filesystem::remove_all(directory);
}

BENCHMARK(servers_pass)->Arg(4)->Arg(12)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
