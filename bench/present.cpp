// SPDX-License-Identifier: GPL-3.0-or-later
// The window's scaled copy of the whole framebuffer into SDL software surfaces of
// 640 x 480, 1280 x 960 and 2560 x 1920 (scale 1, 2 and 4), as a redraw that changes
// the whole picture presents it; no display is needed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/device_sdl_present.h"
#include "platform/screen.h"

namespace {

void present_whole_picture(benchmark::State& bench) {
    int scale = static_cast<int>(bench.range(0));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, screen_width * scale, screen_height * scale, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        bench.SkipWithError(SDL_GetError());
        return;
    }
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = SDL_MapRGB(surface->format, palette_rgb[i] >> 16, (palette_rgb[i] >> 8) & 0xFF, palette_rgb[i] & 0xFF);
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) screen.pixels[y][x] = static_cast<uint8_t>((x / 7 + y / 5) % 16);
    for (auto _ : bench) {
        SDL_Rect covered = present_box(surface, colours, 0, 0, screen_width - 1, screen_height - 1);
        benchmark::DoNotOptimize(covered);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(surface);
}

}  // namespace

BENCHMARK(present_whole_picture)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
