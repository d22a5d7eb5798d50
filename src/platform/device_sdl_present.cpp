// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/device_sdl_present.h"

#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/screen.h"

namespace {

// Converts count framebuffer pixels to scale-wide runs of surface pixels. A fixed
// scale lets the compiler unroll the run into plain stores.
template <int scale>
void widen(const uint8_t* __restrict in, int count, uint32_t* __restrict out, const uint32_t* __restrict colours) {
    for (int i = 0; i < count; ++i, out += scale) {
        uint32_t c = colours[in[i] & 15];
        for (int j = 0; j < scale; ++j) out[j] = c;
    }
}

void widen_any(const uint8_t* in, int count, uint32_t* out, const uint32_t* colours, int scale) {
    switch (scale) {
    case 2:
        widen<2>(in, count, out, colours);
        return;
    case 3:
        widen<3>(in, count, out, colours);
        return;
    case 4:
        widen<4>(in, count, out, colours);
        return;
    default:
        for (int i = 0; i < count; ++i, out += scale) {
            uint32_t c = colours[in[i] & 15];
            for (int j = 0; j < scale; ++j) out[j] = c;
        }
    }
}

// At scale 1, two framebuffer pixels at a time: pairs holds the two surface pixels of
// every pair of colours, so that a pair is one load and one store.
void make_pairs(const uint32_t* colours, uint64_t pairs[256]) {
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b) {
            uint32_t two[2] = {colours[a], colours[b]};
            memcpy(&pairs[a * 16 + b], two, 8);
        }
}

void convert_pairs(const uint8_t* __restrict in, int count, uint32_t* __restrict out, const uint64_t* pairs,
                   const uint32_t* colours) {
    int i = 0;
    for (; i + 1 < count; i += 2) memcpy(out + i, &pairs[(in[i] & 15) * 16 + (in[i + 1] & 15)], 8);
    if (i < count) out[i] = colours[in[i] & 15];
}

// Copies a converted row of n surface pixels to out. The window's rows are written and
// not read again here, so on x86 they are streamed past the cache: that spares the
// reading of every cache line before it is written, most of the time a large scaled
// picture costs.
void put_row(uint32_t* __restrict out, const uint32_t* __restrict row, size_t n) {
#ifdef __SSE2__
    size_t i = 0;
    for (; i < n && reinterpret_cast<uintptr_t>(out + i) % 16 != 0; ++i) out[i] = row[i];
    for (; i + 4 <= n; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)));
    for (; i < n; ++i) out[i] = row[i];
#else
    memcpy(out, row, n * 4);
#endif
}

// Surfaces of other pixel sizes than 32 bits are rare for a window; their blocks are
// filled one by one.
void fill_blocks(SDL_Surface* surface, const uint32_t* colours, const present_layout& at, int left, int top,
                 int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            SDL_Rect block = {at.x0 + x * at.scale, at.y0 + y * at.scale, at.scale, at.scale};
            SDL_FillRect(surface, &block, colours[screen.pixels[y][x] & 15]);
        }
}

}  // namespace

present_layout layout_for_surface(int width, int height) {
    int scale = width / screen_width < height / screen_height ? width / screen_width : height / screen_height;
    if (scale < 1) scale = 1;
    return {scale, (width - screen_width * scale) / 2, (height - screen_height * scale) / 2};
}

SDL_Rect present_box(SDL_Surface* surface, const uint32_t colours[16], int left, int top, int right, int bottom) {
    present_layout at = layout_for_surface(surface->w, surface->h);
    // Only a surface smaller than the screen cuts the picture, and then the scale is 1:
    // the framebuffer pixels kept are those that land on the surface.
    if (at.x0 < 0) {
        if (left < -at.x0) left = -at.x0;
        if (right > surface->w - 1 - at.x0) right = surface->w - 1 - at.x0;
    }
    if (at.y0 < 0) {
        if (top < -at.y0) top = -at.y0;
        if (bottom > surface->h - 1 - at.y0) bottom = surface->h - 1 - at.y0;
    }
    if (left > right || top > bottom) return {0, 0, 0, 0};
    int s = at.scale, count = right - left + 1;
    SDL_Rect covered = {at.x0 + left * s, at.y0 + top * s, count * s, (bottom - top + 1) * s};
    if (surface->format->BytesPerPixel != 4) {
        fill_blocks(surface, colours, at, left, top, right, bottom);
        return covered;
    }
    uint8_t* pixels = static_cast<uint8_t*>(surface->pixels);
    auto row_start = [&](int y) {
        return pixels + static_cast<ptrdiff_t>(at.y0 + y * s) * surface->pitch + (at.x0 + left * s) * 4;
    };
    if (s == 1) {
        uint64_t pairs[256];
        make_pairs(colours, pairs);
        for (int y = top; y <= bottom; ++y)
            convert_pairs(&screen.pixels[y][left], count, reinterpret_cast<uint32_t*>(row_start(y)), pairs, colours);
        return covered;
    }
    // Each row is converted once, into row, and then copied whole to its scale rows.
    size_t run = static_cast<size_t>(count) * s;
    static std::vector<uint32_t> row;
    if (row.size() < run) row.resize(run);
    for (int y = top; y <= bottom; ++y) {
        widen_any(&screen.pixels[y][left], count, row.data(), colours, s);
        uint8_t* first = row_start(y);
        for (int k = 0; k < s; ++k)
            put_row(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(k) * surface->pitch), row.data(), run);
    }
#ifdef __SSE2__
    _mm_sfence();  // the streamed rows are in memory before the window is told of them
#endif
    return covered;
}

bool take_differences(shown_picture& shown, int& left, int& top, int& right, int& bottom) {
    int width = right - left + 1, first_row = -1, last_row = -1, first_col = right + 1, last_col = left - 1;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* now = &screen.pixels[y][left];
        uint8_t* was = &shown[y][left];
        if (memcmp(now, was, width) == 0) continue;
        if (first_row < 0) first_row = y;
        last_row = y;
        int a = 0, b = width - 1;
        while (now[a] == was[a]) ++a;
        while (now[b] == was[b]) --b;
        if (left + a < first_col) first_col = left + a;
        if (left + b > last_col) last_col = left + b;
        memcpy(was + a, now + a, b - a + 1);
    }
    if (first_row < 0) return false;
    left = first_col, top = first_row, right = last_col, bottom = last_row;
    return true;
}
