// SPDX-License-Identifier: GPL-3.0-or-later
// The link plot on any link candidates, as the server pass of a LAN mode leaves them
// for link.lst.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "core/text.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "program/startup.h"
#include "servers/link_plot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz_reset();
    const char* modes[] = {"node LANs", "switch LANs", "BBS LANs"};
    fuzz_run([&] {
        measure_screen();
        place_start_view();
        state.map_ref_lat = 45;
        state.map_ref_lon = 74;
        state.map_scale = input.ConsumeIntegralInRange<int16_t>(1, 32767);
        copy_text(state.filter_mode, modes[input.ConsumeIntegralInRange<int>(0, 2)]);
        state.link_file = open_data_file(state.link_scratch_path, "w+");
        if (!state.link_file) return;
        std::string text = input.ConsumeRemainingBytesAsString();
        size_t length = std::min(text.size(), sizeof state.link_lines);
        memcpy(state.link_lines, text.data(), length);
        state.link_lines_length = static_cast<int32_t>(length);
        plot_links();
        fclose(state.link_file);
        state.link_file = nullptr;
    });
    return 0;
}
