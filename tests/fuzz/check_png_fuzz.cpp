// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check --png on any server list: the clashes or the out-of-reach links
// drawn over a small map around home, and the picture written.
//
// Wrappers made by the link (CMakeLists.txt) keep out work that is the same for every
// input and lies in code that is not instrumented. The font is read from its file at
// the first input only. Of each picture only the first rows go to libpng, at zlib's
// fastest level and smallest memory: compressing all 640 x 480 pixels took most of an
// input's time, and no byte of the file is looked at; every row past them is still
// checked readable, as libpng's copy of it would be.
#include <png.h>
#include <sanitizer/asan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check.h"
#include "fuzz_support.h"
#include "platform/font.h"

namespace {

constexpr png_uint_32 rows_compressed = 4;

png_uint_32 picture_width, picture_rows, rows_given;

}  // namespace

bool real_load_font(draw_font& font, char* reason, int reason_size) __asm__("__real__Z9load_fontR9draw_fontPci");
bool cached_load_font(draw_font& font, char* reason, int reason_size) __asm__("__wrap__Z9load_fontR9draw_fontPci");
bool cached_load_font(draw_font& font, char* reason, int reason_size) {
    static draw_font loaded;
    static const bool ready = real_load_font(loaded, reason, reason_size);
    if (ready) font = loaded;
    return ready;
}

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    bool clashes = input.ConsumeBool();
    fuzz_reset();
    fuzz_write("plan.ini", "FN42li {0/35} neweng.map\n");
    fuzz_write("neweng.map", fuzz_small_map("neweng.map"));
    fuzz_write("twometer.pln", input.ConsumeRemainingBytesAsString());
    std::vector<std::string> words = {clashes ? "clashes" : "links", "--png", "findings.png"};
    static FILE* out = fopen("/dev/null", "w");
    fuzz_run([&] { run_check(words, out, out); });
    return 0;
}
