// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/startup.h"

#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "core/text.h"
#include "files/channel_plan.h"
#include "files/config.h"
#include "files/server_list.h"
#include "platform/clock.h"
#include "platform/end.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "program/redraw.h"
#include "screens/frequency_screen.h"

namespace {

// The version this program shows when its file name carries none.
const char* const program_version = "10";

const char* base_name(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    return base;
}

// The files the program keeps open, closed as it ends.
void close_program_files() {
    if (state.link_file) fclose(state.link_file);
    if (state.map_file) fclose(state.map_file);
    state.link_file = state.map_file = nullptr;
}

}  // namespace

void set_version_text(const char* program_name) {
    const char* base = base_name(program_name);
    const char* dot = strchr(base, '.');
    if (dot && dot - base >= 2) {
        char version[3] = {dot[-2], dot[-1], '\0'};
        copy_text(state.version_text, version);
    } else {
        copy_text(state.version_text, program_version);
    }
}

void derive_list_paths() {
    if (contains(state.map_path, "neweng.map") && !contains(state.map_path, "maps")) return;

    // The server list is named after the map: its extension becomes "lst", the stem
    // cut where needed so that the name fits.
    const char* file = base_name(state.map_path);
    size_t stem = strcspn(file, ".");
    size_t room = sizeof state.server_path - 1 - strlen(".lst");
    char name[sizeof state.server_path];
    snprintf(name, sizeof name, "%.*s.lst", static_cast<int>(stem < room ? stem : room), file);
    copy_text(state.server_path, name);

    // The map list stands in "maplists" beside the "maps" directory; for a map
    // outside such a directory it stands beside the map.
    char list[sizeof state.map_list_path];
    if (const char* maps = strstr(state.map_path, "maps")) {
        snprintf(list, sizeof list, "%.*smaplists/maplist.usa", static_cast<int>(maps - state.map_path),
                 state.map_path);
    } else {
        snprintf(list, sizeof list, "%.*smaplist.usa", static_cast<int>(file - state.map_path), state.map_path);
    }
    copy_text(state.map_list_path, list);
}

void measure_screen() {
    video_config video = get_video_config();
    state.screen_maxx = static_cast<int16_t>(video.pixels_x - 1);
    state.screen_maxy = static_cast<int16_t>(video.pixels_y - 1);
    state.text_cols = static_cast<int16_t>(video.text_cols);
    state.text_rows = static_cast<int16_t>(video.text_rows);
}

void place_start_view() {
    state.pan_x = state.screen_maxx;
    state.pan_y = state.screen_maxy;
    set_view_origin(state.pan_x / 2, state.pan_y / 2);
}

void load_start_files(const char* program_name) {
    // The geometry is known from here on, so that messages of the configuration
    // reader already stand on the rows they name.
    measure_screen();
    set_version_text(program_name);
    read_config();
    load_channel_plan();
    derive_list_paths();
    start_on_first_open_channel();
    set_color(3);
    place_start_view();
    load_servers();
}

void open_link_scratch() {
    // link.lst is only scratch, made anew: where it cannot be created, an unnamed
    // temporary file serves instead, so that the link plot still works.
    state.link_file = open_scratch_file(state.link_scratch_path);
    if (!state.link_file) state.link_file = tmpfile();
}

void start_program(const char* program_name) {
    close_files_at_end = close_program_files;
    state.last_move_time = calendar_seconds();
    if (!set_graphics_mode()) end_program(1);
    load_start_files(program_name);
    show_splash(program_name);
    clear_screen(0);
    frequency_screen();
    open_link_scratch();
    run_redraw_cycle();
}
