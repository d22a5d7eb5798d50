// SPDX-License-Identifier: GPL-3.0-or-later
// The server list on any twometer.pln: loading it, then keys of the program over the
// sample map, so that the filters, symbols, coverage circles, range rings, the link
// plot, the position query and an addition all read it.
#include "fuzz_support.h"
#include "program/redraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz_reset(fuzz_keys(input, 16));
    fuzz_write("plan.ini", "FN42li {0/35} neweng.map\n");
    fuzz_write("neweng.map", fuzz_small_map("neweng.map"));
    fuzz_write("twometer.pln", input.ConsumeRemainingBytesAsString());
    fuzz_run([] {
        fuzz_start_viewer();
        run_redraw_cycle();
    });
    return 0;
}
