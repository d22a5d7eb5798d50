// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/terrain_keys.h"

#include <string>

#include "core/state.h"
#include "core/text.h"
#include "screens/profile_screen.h"
#include "servers/link_terrain.h"

namespace {

void note_for_next_pass(const std::string& text) { copy_text(state.terrain_note, text.c_str()); }

}  // namespace

void toggle_terrain_colours() {
    bool lan = contains(state.filter_mode, "LAN");
    if (state.terrain_colours_on) {
        state.terrain_colours_on = 0;
        // In a LAN mode the links show it; elsewhere a note does.
        if (!lan) note_for_next_pass("Terrain colours off.");
        return;
    }
    std::string why;
    if (!terrain_dem_ready(why)) {
        note_for_next_pass(why);
        return;
    }
    state.terrain_colours_on = 1;
    if (!lan) note_for_next_pass("Terrain colours on: L after n, s or b draws each link in its verdict's colour.");
}

void profile_to_cursor() {
    std::string why;
    home_path path;
    if (!terrain_dem_ready(why) || !judge_home_to_cursor(path, why)) {
        note_for_next_pass(why);
        return;
    }
    show_profile_screen("home", path.cursor_name, path.profile, path.link);
}
