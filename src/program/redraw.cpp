// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/redraw.h"

#include "core/state.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "program/key_poll.h"
#include "program/key_table.h"
#include "program/status.h"
#include "servers/display_filter.h"
#include "servers/link_plot.h"
#include "servers/link_terrain.h"
#include "servers/symbols.h"

void redraw_pass() {
    load_and_draw_map();
    draw_servers();
    draw_home_and_circles();
    if (contains(state.filter_mode, "LAN")) plot_links();
    show_terrain_note();
}

void run_key_loop() {
    for (;;) {
        show_status();
        do poll_keyboard();
        while (!state.key_ready);
        if (contains(state.filter_mode, "DELTA")) state.filter_mode[0] = '\0';
        state.range_circles_on = 0;
        if (handle_key() == key_outcome::redraw) return;
    }
}

void run_redraw_cycle() {
    for (;;) {
        redraw_pass();
        run_key_loop();
    }
}
