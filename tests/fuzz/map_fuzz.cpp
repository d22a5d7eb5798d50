// The map reader and drawing on any neweng.map, under keys of the program: zooms,
// pans, recentring, the graticule, every display mode, range rings and coverage
// circles.
#include "fuzz_support.h"
#include "program/redraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz_reset(fuzz_keys(input, 16));
    fuzz_write("plan.ini", "FN42li {0/35} neweng.map\n");
    fuzz_write("twometer.pln", fuzz_sample("twometer.pln"));
    fuzz_write("neweng.map", input.ConsumeRemainingBytesAsString());
    fuzz_run([] {
        fuzz_start_viewer();
        run_redraw_cycle();
    });
    return 0;
}
