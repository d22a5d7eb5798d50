// SPDX-License-Identifier: GPL-3.0-or-later
// The map reader and drawing on any neweng.map, under keys of the program: zooms,
// pans, recentring, the graticule, every display mode, range rings and coverage
// circles.
//
// Each key draws the whole map again, and most of the time of an input went into
// drawing 16 passes at full size: the view is made a quarter of the screen across
// (the map's lines past it are still read, projected and cut off at its edge, as at
// any size), an input has 4 keys, enough to reach a zoom, a pan and a mode together,
// and the servers over it are a dozen of the sample list, one of each kind and form,
// not all 156 read and drawn each time.
#include "core/state.h"
#include "fuzz_support.h"
#include "program/redraw.h"
#include "program/startup.h"

namespace {

const char* const servers =
    "144.91 METROBBS Quincy [FN42lg]{30/60}\n"
    "144.91 NORWBBS Norwich [FN31xm]*\n"
    "144.91 WACnode MtWachusett [FN42al]{2006/900}\n"
    "144.93 BOSBBS Boston [FN42li]~F1,F2,F3,F10~\n"
    "144.93 WORBBS Worcester [FN42cg]~F1,F4~\n"
    "144.97 YCCC-1 (Hubbardston) [FN32xl]{1100/80}\n"
    "144.98 GLOBBS Gloucester <4236.84/07039.79>\n"
    "145.01 BOSnode Boston [FN42li]{20/120}~M1,C1,C2,N1,Q1~\n"
    "145.02 IPCAM-ampr Cambridge [FN42kj]~D2~\n"
    "145.02 sw-AMH Amherst [FN32rj]\n"
    "145.79 BostonLightLH LittleBrewster <4219.67/07053.41>\n"
    "145.79 CapeAnnLH ThacherIsland <4238.35/07034.48>*\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz_reset(fuzz_keys(input, 2));
    fuzz_write("plan.ini", "FN42li {0/35} neweng.map\n");
    fuzz_write("twometer.pln", servers);
    fuzz_write("neweng.map", input.ConsumeRemainingBytesAsString());
    fuzz_run([] {
        fuzz_start_viewer();
        state.screen_maxx = 159;
        state.screen_maxy = 119;
        place_start_view();
        run_redraw_cycle();
    });
    return 0;
}
