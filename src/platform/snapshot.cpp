#include "platform/snapshot.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/screen.h"

bool write_screen_png(const std::string& path) {
    return write_picture_png(path, &screen.pixels[0][0], screen_width, screen_height);
}

void copy_screen_into(uint8_t* picture, int width, int height, int x, int y) {
    for (int row = 0; row < screen_height; ++row) {
        int to = y + row;
        if (to < 0 || to >= height) continue;
        int first = x < 0 ? -x : 0, last = std::min(screen_width, width - x);
        if (first < last)
            memcpy(picture + static_cast<size_t>(to) * width + x + first, &screen.pixels[row][first], last - first);
    }
}

namespace {

void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flush_nothing(png_structp) {}

}  // namespace

bool picture_png(const uint8_t* picture, int width, int height, std::string& bytes) {
    bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &bytes, append_png_bytes, flush_nothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i].red = static_cast<png_byte>(palette_rgb[i] >> 16);
        colours[i].green = static_cast<png_byte>(palette_rgb[i] >> 8);
        colours[i].blue = static_cast<png_byte>(palette_rgb[i]);
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, picture + static_cast<size_t>(y) * width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool screen_png(std::string& bytes) { return picture_png(&screen.pixels[0][0], screen_width, screen_height, bytes); }

bool write_picture_png(const std::string& path, const uint8_t* picture, int width, int height) {
    std::string bytes;
    if (!picture_png(picture, width, height, bytes)) return false;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && written;
}

std::string screen_text(bool colours) {
    std::string out;
    for (int row = 0; row < screen_rows; ++row) {
        int end = screen_cols;
        auto blank = [&](int col) { return screen.cell_char[row][col] == 0 || screen.cell_char[row][col] == ' '; };
        while (end > 0 && blank(end - 1)) --end;
        for (int col = 0; col < end; ++col) {
            if (colours)
                out += blank(col) ? '.' : "0123456789abcdef"[screen.cell_colour[row][col] & 15];
            else
                append_utf8(out, screen.cell_char[row][col] ? screen.cell_char[row][col] : ' ');
        }
        out += '\n';
    }
    return out;
}

void write_snapshot(const std::string& dir, const std::string& name) {
    std::string base = (dir.empty() ? std::string(".") : dir) + "/" + name;
    write_screen_png(base + ".png");
    for (bool colours : {false, true}) {
        FILE* f = fopen((base + (colours ? ".attr.txt" : ".txt")).c_str(), "w");
        if (!f) continue;
        std::string text = screen_text(colours);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
}
