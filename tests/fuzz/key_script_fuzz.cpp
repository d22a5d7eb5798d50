// SPDX-License-Identifier: GPL-3.0-or-later
// The headless device's key script: read, then taken key by key. A poll that finds no
// key advances the virtual clock by a millisecond, so a script's waits are cut short
// here after a bounded number of polls.
#include <string>

#include "fuzz_support.h"
#include "platform/device.h"
#include "platform/device_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_reset();
    std::string error;
    if (!script_reset(std::string(reinterpret_cast<const char*>(data), size), "2026-12-22T12:00:00", error)) return 0;
    fuzz_run([] {
        int ascii, scan;
        for (int polls = 0; polls < 100000; ++polls) device_next_key(&ascii, &scan);
    });
    return 0;
}
