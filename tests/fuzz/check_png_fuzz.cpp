// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check --png on any server list: the clashes or the out-of-reach links
// drawn over a small map around home, and the picture written.
//
// Wrappers made by the link (CMakeLists.txt) keep out work that is the same for every
// input and lies in code that is not instrumented: the font is read from its file at
// the first input only, and the picture goes to libpng as fuzz_png.cpp says.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/run_check.h"
#include "fuzz_support.h"
#include "platform/font.h"

bool real_load_font(draw_font& font, char* reason, int reason_size) __asm__("__real__Z9load_fontR9draw_fontPci");
bool cached_load_font(draw_font& font, char* reason, int reason_size) __asm__("__wrap__Z9load_fontR9draw_fontPci");
bool cached_load_font(draw_font& font, char* reason, int reason_size) {
    static draw_font loaded;
    static const bool ready = real_load_font(loaded, reason, reason_size);
    if (ready) font = loaded;
    return ready;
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
