// SPDX-License-Identifier: GPL-3.0-or-later
// What a link of some 300 samples costs the planner over a real DEM: reading its profile
// (the great circle's points and their heights, the DEM's blocks cached), the
// Irregular Terrain Model over it, and the whole judgement by either model. The DEM is
// PACKETPLAN_BENCH_DEM, say the Luxembourg example's elev.tif (30", read at 3"); the
// path runs 26.6 km (288 samples, 3" apart) east-north-east from 49.60 N 6.125 E.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "radio/itm_link.h"
#include "radio/terrain_path.h"

namespace {

const path_end a{{49.60, -6.125}, 150}, b{{49.70, -6.46}, 50};

bool opened(benchmark::State& state, dem_set& dem) {
    const char* path = std::getenv("PACKETPLAN_BENCH_DEM");
    std::string error;
    if (!path || !open_dem({path}, dem, error)) {
        state.SkipWithError("PACKETPLAN_BENCH_DEM names no DEM that can be read");
        return false;
    }
    return true;
}

void read_profile_of_288(benchmark::State& state) {
    dem_set dem;
    if (!opened(state, dem)) return;
    dem_cursor cursor(dem);
    path_profile profile;
    terrain_link link;
    for (auto _ : state) {
        bool read = read_profile(cursor, a, b, 145, default_k_factor, default_max_voids_pct, profile, link);
        benchmark::DoNotOptimize(read);
    }
    state.counters["samples"] = static_cast<double>(profile.ground_m.size());
}
BENCHMARK(read_profile_of_288);

void itm_of_288(benchmark::State& state) {
    dem_set dem;
    if (!opened(state, dem)) return;
    dem_cursor cursor(dem);
    path_profile profile;
    terrain_link link;
    read_profile(cursor, a, b, 145, default_k_factor, default_max_voids_pct, profile, link);
    itm_inputs inputs;
    itm_scratch scratch;
    for (auto _ : state) {
        itm_result r = itm_of_profile(profile, inputs, scratch);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(itm_of_288);

void judge_link_of_288(benchmark::State& state) {
    dem_set dem;
    if (!opened(state, dem)) return;
    dem_cursor cursor(dem);
    terrain_settings settings;
    settings.model = state.range(0) ? model_bullington : model_itm;
    for (auto _ : state) {
        terrain_link link = judge_link(cursor, a, b, 145, settings, detail_clearance);
        benchmark::DoNotOptimize(link);
    }
    state.SetLabel(loss_model_name(settings.model));
}
BENCHMARK(judge_link_of_288)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
