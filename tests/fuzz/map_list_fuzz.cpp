// SPDX-License-Identifier: GPL-3.0-or-later
// The map list on any maplist.usa: the automatic map choice after zooming in and out
// over the starts of the sample maps.
#include "fuzz_support.h"
#include "program/redraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz_reset(fuzz_keys(input, 16));
    fuzz_write("plan.ini", "FN42li {0/35} neweng.map\n");
    for (const char* map : {"neweng.map", "mass.map", "boston.map"}) fuzz_write(map, fuzz_small_map(map));
    fuzz_write("twometer.pln", "");
    fuzz_write("maplist.usa", input.ConsumeRemainingBytesAsString());
    fuzz_run([] {
        fuzz_start_viewer();
        run_redraw_cycle();
    });
    return 0;
}
