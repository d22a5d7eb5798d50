#include "platform/snapshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace {

void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

// libpng's own messages would stand beside the caller's one: a failure is told once,
// by the caller.
[[noreturn]] void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

}  // namespace

bool encode_screen_png(std::string& bytes) {
    bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &bytes, append_png_bytes, no_flush);
    png_set_IHDR(png, info, screen_width, screen_height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i].red = static_cast<png_byte>(palette_rgb[i] >> 16);
        colours[i].green = static_cast<png_byte>(palette_rgb[i] >> 8);
        colours[i].blue = static_cast<png_byte>(palette_rgb[i]);
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < screen_height; ++y) png_write_row(png, screen.pixels[y]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

int write_screen_png(const std::string& path) {
    std::string bytes;
    if (!encode_screen_png(bytes)) return ENOMEM;
    return replace_file_content(path.c_str(), bytes);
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

std::vector<snapshot_failure> write_snapshot(const std::string& dir, const std::string& name) {
    std::string base = (dir.empty() ? std::string(".") : dir) + "/" + name;
    std::vector<snapshot_failure> failures;
    if (int error = write_screen_png(base + ".png")) failures.push_back({base + ".png", error});
    for (bool colours : {false, true}) {
        std::string path = base + (colours ? ".attr.txt" : ".txt");
        if (int error = replace_file_content(path.c_str(), screen_text(colours))) failures.push_back({path, error});
    }
    return failures;
}
