// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing library on targets of other sizes than the screen: what it draws there
// is what the screen shows of the same drawing, and its PNG holds those pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "draw/ellipse.h"
#include "draw/lines.h"
#include "draw/png.h"
#include "draw/target.h"
#include "draw/text.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "test_support.h"

namespace {

using draw_test = program_test;

// One random scene: lines, outlined and filled ellipses, some far off the picture.
void draw_scene(draw_target& t, int seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(-1200, 1200), colour(1, 15), kind(0, 2);
    for (int n = 0; n < 60; ++n) {
        set_color(t, colour(random));
        int a = coordinate(random), b = coordinate(random), c = coordinate(random), d = coordinate(random);
        switch (kind(random)) {
        case 0:
            move_to(t, a, b);
            line_to(t, c, d);
            break;
        case 1:
            draw_ellipse(t, ellipse_outline, a / 2, b / 2, c / 2, d / 2);
            break;
        default:
            draw_ellipse(t, ellipse_fill, a / 6, b / 6, c / 6, d / 6);
            break;
        }
    }
}

TEST_F(draw_test, a_picture_of_any_size_holds_what_the_screen_shows_of_the_same_drawing) {
    // The canvas's view origin is the screen's moved by the screen's place on the
    // canvas, so both draw the same ideal shapes; each clips to its own edges.
    struct {
        int width, height, screen_x, screen_y;
    } cases[] = {{800, 400, 80, 0}, {1000, 600, 200, 64}, {640, 480, 0, 0}, {1003, 517, 13, 37}};
    for (const auto& c : cases) {
        for (int seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " seed " << seed);
            draw_canvas canvas(c.width, c.height, loaded_font());
            set_view_origin(canvas, 319 + c.screen_x, 239 + c.screen_y);
            draw_scene(canvas, seed);
            clear_screen(0);
            set_view_origin(screen, 319, 239);
            draw_scene(screen, seed);
            int common = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    int cx = x + c.screen_x, cy = y + c.screen_y;
                    if (cx >= c.width || cy >= c.height) continue;
                    ASSERT_EQ(canvas.image[static_cast<size_t>(cy) * c.width + cx], screen.pixels[y][x]) << x << "," << y;
                    common += screen.pixels[y][x] != 0;
                }
            EXPECT_GT(common, 1000);  // the scene crosses the part both show
            // what the canvas changed lies in its changed box
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    if (canvas.image[static_cast<size_t>(y) * c.width + x] != 0) {
                        ASSERT_GE(x, canvas.changed_left);
                        ASSERT_LE(x, canvas.changed_right);
                        ASSERT_GE(y, canvas.changed_top);
                        ASSERT_LE(y, canvas.changed_bottom);
                    }
        }
    }
}

TEST_F(draw_test, text_on_a_wider_grid_wraps_and_scrolls_in_its_own_window) {
    draw_canvas canvas(800, 400, loaded_font());  // 100 x 25 cells
    ASSERT_EQ(canvas.cols, 100);
    ASSERT_EQ(canvas.rows, 25);
    set_text_window(canvas, 20, 90, 22, 100);  // the last eleven columns
    set_text_color(canvas, 14);
    out_text(canvas, "first line\nsecond line is long\nthird\nfourth");
    auto row_text = [&](int row) {
        std::string text;
        for (int col = 0; col < canvas.cols; ++col) {
            uint8_t b = canvas.cell_bytes[(row - 1) * canvas.cols + col];
            text += b ? static_cast<char>(b) : ' ';
        }
        return text.substr(89);
    };
    // "second line is long" wrapped after eleven characters, and the window scrolled up twice
    EXPECT_EQ(row_text(20), " is long   ");
    EXPECT_EQ(row_text(21), "third      ");
    EXPECT_EQ(row_text(22), "fourth     ");
    EXPECT_EQ(canvas.cell_inks[21 * 100 + 89], 14);
    // the pixels of a cell are the screen's pixels of the same glyph in the same colour
    set_text_color(14);
    set_text_position(1, 1);
    out_text("f");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(canvas.image[static_cast<size_t>(21 * 16 + y) * 800 + 89 * 8 + x], screen.pixels[y][x]) << x << "," << y;
    // nothing drawn outside the window's cells
    int outside = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 800; ++x)
            if (x < 89 * 8 || y < 19 * 16 || y >= 22 * 16) outside += canvas.image[static_cast<size_t>(y) * 800 + x] != 0;
    EXPECT_EQ(outside, 0);
}

// Decodes PNG bytes into palette indices; the size in width and height.
std::vector<uint8_t> decode_png(const std::string& bytes, int& width, int& height, int& palette_size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> indices;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return indices;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    palette_size = static_cast<int>(image.colormap_entries);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    indices.resize(PNG_IMAGE_SIZE(image));
    std::vector<uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, indices.data(), 0, colours.data())) indices.clear();
    // the colour map may come in another order: back to the palette's own indices
    for (uint8_t& i : indices) {
        uint32_t rgb = colours[3 * i] << 16 | colours[3 * i + 1] << 8 | colours[3 * i + 2];
        for (int p = 0; p < 16; ++p)
            if (palette_rgb[p] == rgb) i = static_cast<uint8_t>(p);
    }
    return indices;
}

TEST_F(draw_test, the_png_of_a_picture_holds_its_size_and_pixels) {
    draw_canvas canvas(800, 400, loaded_font());
    set_view_origin(canvas, 400, 200);
    draw_scene(canvas, 7);
    set_text_position(canvas, 2, 3);
    out_text(canvas, "PNG");
    std::string bytes;
    ASSERT_TRUE(encode_png(canvas, bytes));
    int width = 0, height = 0, palette_size = 0;
    std::vector<uint8_t> decoded = decode_png(bytes, width, height, palette_size);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 400);
    ASSERT_EQ(decoded.size(), canvas.pixel_store.size());
    EXPECT_TRUE(decoded == canvas.pixel_store);

    draw_canvas empty(0, 0, loaded_font());
    EXPECT_FALSE(encode_png(empty, bytes));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
