// SPDX-License-Identifier: GPL-3.0-or-later
// The map reader and drawing on any neweng.map, under keys of the program: zooms,
// pans, recentring, the graticule, every display mode, range rings and coverage
// circles.
//
// Each key draws the whole map again, and most of the time of an input went into
// drawing 16 passes at full size: the view is made a quarter of the screen across
// (the map's lines past it are still read, projected and cut off at its edge, as at
// any size), an input has up to 2 keys, enough to reach a zoom or a pan with a mode,
// and the servers over it are a dozen of the sample list, one of each kind and form,
// not all 156 read and drawn each time.
//
// Start-up reads the same plan.ini and server list whatever the input, and it took a
// fifth of an input's time, creating link.lst a twentieth: the first inputs start the
// program for real, and every later one starts from the program state, the screen's
// drawing state and the link.lst they left (emptied), as if it had started afresh.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/state.h"
#include "fuzz_support.h"
#include "platform/graphics.h"
#include "platform/screen.h"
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

const char* const config = "FN42li {0/35} neweng.map\n";

program_state started;         // as start-up left it, link.lst not yet open
draw_target started_drawing;   // the screen's colours, origin and text window then
int kept_link = -1;            // link.lst as start-up made it

// What start-up does before the redraw cycle, the view made a quarter of the screen.
void start_up() {
    load_start_files("packetplan");
    clear_screen(0);
    state.screen_maxx = 159;
    state.screen_maxy = 119;
    place_start_view();
}

// libFuzzer's first call, an empty input, counts no edges: the first two inputs
// start up for real, so that start-up's edges count as they did.
void start_from_kept() {
    static int real_starts = 0;
    if (real_starts < 2) {
        ++real_starts;
        start_up();
        started = state;
        started_drawing = screen;
        open_link_scratch();
        if (kept_link >= 0) close(kept_link);
        kept_link = dup(fileno(state.link_file));
        return;
    }
    state = started;
    static_cast<draw_target&>(screen) = started_drawing;
    // The program writes link.lst whole at every link plot, by its descriptor: a second
    // one on the same file stands for the file start-up created.
    if (ftruncate(kept_link, 0) != 0) abort();
    int fd = dup(kept_link);
    state.link_file = fd < 0 ? nullptr : fdopen(fd, "w+");
    if (!state.link_file) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz_reset(fuzz_keys(input, 2));
    fuzz_write("plan.ini", config);
    fuzz_write("twometer.pln", servers);
    fuzz_write("neweng.map", input.ConsumeRemainingBytesAsString());
    fuzz_run([] {
        start_from_kept();
        run_redraw_cycle();
    });
    return 0;
}
