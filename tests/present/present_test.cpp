// SPDX-License-Identifier: GPL-3.0-or-later
// The window's scaled copy of the framebuffer, into SDL software surfaces, against a
// reference that finds the framebuffer pixel of every surface pixel on its own; and the
// narrowing of a changed box to what differs from the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/device_sdl_present.h"
#include "platform/screen.h"

namespace {

const uint32_t untouched = 0x123456;  // what the surface held before the copy

uint32_t read_pixel(SDL_Surface* surface, int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
    return surface->format->BytesPerPixel == 4 ? *reinterpret_cast<const uint32_t*>(p)
                                               : *reinterpret_cast<const uint16_t*>(p);
}

TEST(present_box, each_surface_pixel_shows_its_framebuffer_pixel_or_stays) {
    std::mt19937 random(12);
    for (auto& row : screen.pixels)
        for (uint8_t& p : row) p = static_cast<uint8_t>(random() % 16);
    struct {
        int width, height;
        uint32_t format;
        int scale;
        int left, top, right, bottom;  // the changed box
    } cases[] = {
        {640, 480, SDL_PIXELFORMAT_RGB888, 1, 0, 0, 639, 479},
        {640, 480, SDL_PIXELFORMAT_RGB888, 1, 17, 33, 18, 200},
        {1290, 975, SDL_PIXELFORMAT_RGB888, 2, 0, 0, 639, 479},
        {1290, 975, SDL_PIXELFORMAT_RGB888, 2, 600, 1, 639, 1},
        {1920, 1440, SDL_PIXELFORMAT_RGB888, 3, 1, 2, 638, 477},
        {2560, 1920, SDL_PIXELFORMAT_RGB888, 4, 0, 0, 639, 479},
        {2575, 2000, SDL_PIXELFORMAT_ARGB8888, 4, 9, 470, 300, 479},
        {3840, 2160, SDL_PIXELFORMAT_RGB888, 4, 5, 5, 5, 5},
        {3900, 2900, SDL_PIXELFORMAT_RGB888, 6, 100, 100, 400, 300},
        {600, 470, SDL_PIXELFORMAT_RGB888, 1, 0, 0, 639, 479},  // smaller than the screen: cut
        {1300, 970, SDL_PIXELFORMAT_RGB565, 2, 30, 40, 500, 420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " box " << c.left << "," << c.top << " "
                                        << c.right << "," << c.bottom);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 0, c.format);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        uint32_t colours[16], fill = SDL_MapRGB(surface->format, untouched >> 16, (untouched >> 8) & 0xFF, untouched & 0xFF);
        for (int i = 0; i < 16; ++i)
            colours[i] = SDL_MapRGB(surface->format, palette_rgb[i] >> 16, (palette_rgb[i] >> 8) & 0xFF, palette_rgb[i] & 0xFF);
        SDL_FillRect(surface, nullptr, fill);
        present_layout at = layout_for_surface(c.width, c.height);
        EXPECT_EQ(at.scale, c.scale);
        SDL_Rect covered = present_box(surface, colours, c.left, c.top, c.right, c.bottom);

        int wrong = 0, outside_covered = 0;
        for (int y = 0; y < c.height && wrong < 5; ++y) {
            for (int x = 0; x < c.width; ++x) {
                int fx = x - at.x0 >= 0 ? (x - at.x0) / at.scale : -1, fy = y - at.y0 >= 0 ? (y - at.y0) / at.scale : -1;
                bool in_box = fx >= c.left && fx <= c.right && fy >= c.top && fy <= c.bottom;
                uint32_t expected = in_box ? colours[screen.pixels[fy][fx]] : fill;
                if (read_pixel(surface, x, y) != expected && ++wrong < 5)
                    ADD_FAILURE() << "surface pixel " << x << "," << y;
                bool in_covered = x >= covered.x && x < covered.x + covered.w && y >= covered.y && y < covered.y + covered.h;
                if (in_box && !in_covered) ++outside_covered;
            }
        }
        EXPECT_EQ(outside_covered, 0) << "changed pixels outside the rectangle the window is told of";
        EXPECT_GE(covered.x, 0);
        EXPECT_GE(covered.y, 0);
        EXPECT_LE(covered.x + covered.w, c.width);
        EXPECT_LE(covered.y + covered.h, c.height);
        SDL_FreeSurface(surface);
    }
}

}  // namespace

TEST(take_differences, the_box_shrinks_to_the_pixels_that_differ_from_the_window) {
    static shown_picture shown;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) screen.pixels[y][x] = shown[y][x] = static_cast<uint8_t>((x + y) % 16);
    struct {
        std::vector<std::pair<int, int>> changed;  // pixels (x, y) given a new colour
        bool any;
        int left, top, right, bottom;  // the box that remains
    } cases[] = {
        {{}, false, 0, 0, 0, 0},
        {{{5, 7}}, true, 5, 7, 5, 7},
        {{{600, 3}, {20, 400}}, true, 20, 3, 600, 400},
        {{{0, 0}, {639, 479}}, true, 0, 0, 639, 479},
        {{{100, 50}, {90, 60}, {110, 55}}, true, 90, 50, 110, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.changed.size() << " pixels changed");
        for (auto [x, y] : c.changed) screen.pixels[y][x] = static_cast<uint8_t>((screen.pixels[y][x] + 1) % 16);
        int left = 0, top = 0, right = screen_width - 1, bottom = screen_height - 1;
        EXPECT_EQ(take_differences(shown, left, top, right, bottom), c.any);
        if (c.any) {
            EXPECT_EQ(left, c.left);
            EXPECT_EQ(top, c.top);
            EXPECT_EQ(right, c.right);
            EXPECT_EQ(bottom, c.bottom);
        }
        EXPECT_EQ(memcmp(shown, screen.pixels, sizeof shown), 0) << "what the window shows is brought up to date";
    }
    // Only the given box is looked at: a pixel outside it stays unseen until it is marked.
    screen.pixels[10][10] ^= 1;
    int left = 20, top = 20, right = 30, bottom = 30;
    EXPECT_FALSE(take_differences(shown, left, top, right, bottom));
    EXPECT_NE(shown[10][10], screen.pixels[10][10]);
}
