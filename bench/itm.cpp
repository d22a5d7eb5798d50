// SPDX-License-Identifier: GPL-3.0-or-later
// The Irregular Terrain Model's cost on a path of 300 samples, the kind the planner reads
// between two servers: the geometry of its profile, the loss from that geometry, both
// together, and the same along a radial growing a sample at a time (coverage).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "radio/itm.h"

namespace {

// 300 samples every 90 m (27 km) of hills and valleys, the ends 15 m above the ground.
std::vector<double> hilly_profile(unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> step(0, 6);
    std::vector<double> z(300);
    double walk = 0;
    for (size_t i = 0; i < z.size(); ++i) {
        walk += step(random);
        z[i] = 300 + walk + 60 * std::sin(static_cast<double>(i) / 25);
    }
    return z;
}

const double step_m = 90, antenna_m = 15;

void geometry(benchmark::State& state) {
    std::vector<double> z = hilly_profile(1);
    itm_scratch scratch;
    for (auto _ : state) {
        itm_path_geometry g = itm_geometry(z, step_m, antenna_m, antenna_m, {}, scratch);
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(geometry);

void loss_from_geometry(benchmark::State& state) {
    std::vector<double> z = hilly_profile(1);
    itm_scratch scratch;
    itm_path_geometry g = itm_geometry(z, step_m, antenna_m, antenna_m, {}, scratch);
    itm_radio radio;
    for (auto _ : state) {
        itm_result r = itm_point_to_point(g, radio, {});
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(loss_from_geometry);

// Many different profiles, so that no branch predictor learns one path.
void whole_path(benchmark::State& state) {
    std::vector<std::vector<double>> paths;
    for (unsigned seed = 0; seed < 64; ++seed) paths.push_back(hilly_profile(seed));
    itm_scratch scratch;
    itm_radio radio;
    size_t i = 0;
    for (auto _ : state) {
        itm_path_geometry g = itm_geometry(paths[i++ % paths.size()], step_m, antenna_m, antenna_m, {}, scratch);
        itm_result r = itm_point_to_point(g, radio, {});
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(whole_path);

// A radial of 300 samples judged at every sample: the cost per sample.
void radial_per_sample(benchmark::State& state) {
    std::vector<double> z = hilly_profile(2);
    itm_radial radial;
    itm_scratch scratch;
    itm_radio radio;
    for (auto _ : state) {
        itm_radial_start(radial, z[0], step_m, antenna_m, 3, 301);
        for (size_t n = 1; n < z.size(); ++n) {
            itm_radial_extend(radial, z[n]);
            itm_result r = itm_point_to_point(itm_radial_geometry(radial, scratch), radio, {});
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(z.size() - 1));
}
BENCHMARK(radial_per_sample);

}  // namespace

BENCHMARK_MAIN();
