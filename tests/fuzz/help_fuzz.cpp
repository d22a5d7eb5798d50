// SPDX-License-Identifier: GPL-3.0-or-later
// The help screen on any trelmo.hlp.
#include "core/state.h"
#include "fuzz_support.h"
#include "program/startup.h"
#include "screens/help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_reset();
    fuzz_write("trelmo.hlp", std::string(reinterpret_cast<const char*>(data), size));
    fuzz_run([] {
        measure_screen();
        show_help();
    });
    return 0;
}
