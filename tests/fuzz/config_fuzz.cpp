// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration reader on any plan.ini, the channel plan it names (plan.ini itself,
// with channels=plan.ini, reads the same input as a plan file), and the list paths
// derived from its map.
#include "files/channel_plan.h"
#include "files/config.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "program/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_reset();
    fuzz_write("plan.ini", std::string(reinterpret_cast<const char*>(data), size));
    fuzz_run([] {
        measure_screen();
        read_config();
        load_channel_plan();
        derive_list_paths();
    });
    return 0;
}
