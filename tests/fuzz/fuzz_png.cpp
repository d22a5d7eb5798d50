// SPDX-License-Identifier: GPL-3.0-or-later
// Link-made wrappers of libpng for the targets that write pictures (CMakeLists.txt):
// of each picture only the first rows go to libpng, at zlib's fastest level and
// smallest memory. Compressing all 640 x 480 pixels took most of an input's time in
// code that is not instrumented, and no byte of the file is looked at; every row past
// them is still checked readable, as libpng's copy of it would be.
#include <png.h>
#include <sanitizer/asan_interface.h>

#include <cstdlib>

namespace {

constexpr png_uint_32 rows_compressed = 4;

png_uint_32 picture_width, picture_rows, rows_given;

}  // namespace

extern "C" void __real_png_write_info(png_structrp png, png_const_inforp info);
extern "C" void __wrap_png_write_info(png_structrp png, png_inforp info) {
    int depth, colours, interlace, compression, filter;
    png_uint_32 height;
    png_get_IHDR(png, info, &picture_width, &height, &depth, &colours, &interlace, &compression, &filter);
    picture_rows = height < rows_compressed ? height : rows_compressed;
    rows_given = 0;
    png_set_IHDR(png, info, picture_width, picture_rows, depth, colours, interlace, compression, filter);
    png_set_compression_level(png, 1);
    png_set_compression_mem_level(png, 1);
    png_set_compression_window_bits(png, 9);
    __real_png_write_info(png, info);
}

extern "C" void __real_png_write_row(png_structrp png, png_const_bytep row);
extern "C" void __wrap_png_write_row(png_structrp png, png_const_bytep row) {
    if (rows_given++ < picture_rows) return __real_png_write_row(png, row);
    if (__asan_region_is_poisoned(const_cast<png_bytep>(row), picture_width)) abort();
}

