// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/key_table.h"

#include "core/state.h"
#include "core/text.h"
#include "files/add_server.h"
#include "files/channel_plan.h"
#include "files/sort_list.h"
#include "geo/geo.h"
#include "map/graticule.h"
#include "map/map_list.h"
#include "platform/end.h"
#include "platform/graphics.h"
#include "program/cursor_move.h"
#include "program/terrain_keys.h"
#include "screens/frequency_screen.h"
#include "screens/help.h"
#include "servers/query.h"

namespace {

// How a row recognises its key: an extended key by its scan code (character 0), a
// character key by its character code (the second code an alternative, 0 for none),
// a physical key by its scan code with a character code other than 0 or with any.
enum class key_test { extended, character, scan_with_character, scan_any_character };

struct key_row {
    key_test test;
    int code, other_code;
    const char* mode_word;  // the row applies only when filter_mode contains this word
    void (*action)();
    key_outcome then;
};

// Appends the hold word unless the mode holds one already.
void hold_mode(const char* word) {
    if (!contains(state.filter_mode, "hold")) append_text(state.filter_mode, word);
}

void set_mode(const char* mode) {
    copy_text(state.filter_mode, mode);
    clear_screen(0);
}

// The point under the cursor centre becomes the screen centre at the next load.
void recentre_on_cursor() { recentre_view(state.cursor_box.left + 2, state.cursor_box.top + 2); }

// The program's own plan steps through its standard channels; a region's plan
// through all its channels, in its order.
void step_channel(int step) {
    if (!state.plan_count) {
        state.freq_index = static_cast<int16_t>(state.freq_index + step);
        if (state.freq_index > 24) state.freq_index = 0;
        if (state.freq_index < 0) state.freq_index = 24;
        state.freq_alternate = 0;
    } else {
        int place = (state.freq_alternate ? channels_in_table(0) : 0) + state.freq_index + step;
        place = (place + state.plan_count) % state.plan_count;
        state.freq_alternate = place >= channels_in_table(0);
        state.freq_index = static_cast<int16_t>(state.freq_alternate ? place - channels_in_table(0) : place);
    }
    copy_text(state.selected_freq, channel_at(state.freq_alternate, state.freq_index));
    state.filter_mode[0] = '\0';
    clear_screen(0);
}

void cursor_up() { move_cursor(cursor_direction::up); }
void cursor_down() { move_cursor(cursor_direction::down); }
void cursor_left() { move_cursor(cursor_direction::left); }
void cursor_right() { move_cursor(cursor_direction::right); }

void redraw_held() {
    clear_screen(0);
    hold_mode(" hold");
}

void zoom_out() {
    if (state.zoom < state.zoom_max) state.zoom_out_request = 1;
    recentre_on_cursor();
    clear_screen(0);
    hold_mode("hold");
}

void zoom_in() {
    if (state.zoom > state.zoom_min) state.zoom_in_request = 1;
    recentre_on_cursor();
    clear_screen(0);
    hold_mode("hold");
}

void centre_view_at_cursor() {
    recentre_on_cursor();
    clear_screen(0);
    hold_mode("hold");
}

void graticule() {
    draw_graticule();
    hold_mode("hold");
}

void leave_program() {
    // A sort that failed was reported: the ending says so too.
    end_program(state.list_modified && !sort_server_list() ? 1 : 0);
}

void channel_up() { step_channel(1); }
void channel_down() { step_channel(-1); }
void yccc_mode() { set_mode("YCCC"); }
void switch_mode() { set_mode("switch"); }
void lighthouse_mode() { set_mode("lighthouse"); }
void node_lans_mode() { set_mode("node LANs"); }
void switch_lans_mode() { set_mode("switch LANs"); }
void bbs_lans_mode() { set_mode("BBS LANs"); }
void bbs_mode() { set_mode("BBS"); }
void delta_mode() { set_mode("DELTA"); }
void node_mode() { set_mode("node"); }

void centre_view_at_home() {
    recentre_view(state.home_x, state.home_y);
    clear_screen(0);
    hold_mode("hold");
}

void change_map() {
    choose_map_from_list();
    state.pan_x = state.screen_maxx;
    state.pan_y = state.screen_maxy;
    clear_screen(0);
}

void toggle_coverage_circles() {
    state.coverage_circles_on = !state.coverage_circles_on;
    clear_screen(0);
}

void range_circles() {
    state.range_circles_on = 1;
    clear_screen(0);
}

void everything_mode() {
    copy_text(state.selected_freq, "14");  // every 2-metre channel contains it
    set_mode("everything");
}

const key_row key_rows[] = {
    {key_test::extended, 72, 0, nullptr, cursor_up, key_outcome::stay},
    {key_test::extended, 80, 0, nullptr, cursor_down, key_outcome::stay},
    {key_test::extended, 75, 0, nullptr, cursor_left, key_outcome::stay},
    {key_test::extended, 77, 0, nullptr, cursor_right, key_outcome::stay},
    {key_test::scan_with_character, 57, 0, nullptr, redraw_held, key_outcome::redraw},  // Space
    {key_test::extended, 73, 0, nullptr, zoom_out, key_outcome::redraw},              // PgUp
    {key_test::extended, 81, 0, nullptr, zoom_in, key_outcome::redraw},               // PgDn
    {key_test::extended, 71, 0, nullptr, centre_view_at_cursor, key_outcome::redraw},      // Home
    {key_test::scan_any_character, 34, 0, nullptr, graticule, key_outcome::stay},     // the G key
    {key_test::character, 27, 0, nullptr, leave_program, key_outcome::stay},          // Escape: does not return
    {key_test::character, '+', 0, nullptr, channel_up, key_outcome::redraw},
    {key_test::character, '-', 0, nullptr, channel_down, key_outcome::redraw},
    {key_test::character, 'y', 'Y', nullptr, yccc_mode, key_outcome::redraw},
    {key_test::character, 's', 'S', nullptr, switch_mode, key_outcome::redraw},
    {key_test::character, 'l', 0, nullptr, lighthouse_mode, key_outcome::redraw},
    {key_test::character, 'L', 0, "node", node_lans_mode, key_outcome::redraw},
    {key_test::character, 'L', 0, "switch", switch_lans_mode, key_outcome::redraw},
    {key_test::character, 'L', 0, "BBS", bbs_lans_mode, key_outcome::redraw},
    {key_test::character, 'i', 'I', nullptr, add_server_at_cursor, key_outcome::redraw},
    {key_test::character, 'b', 'B', nullptr, bbs_mode, key_outcome::redraw},
    {key_test::character, 'c', 'C', nullptr, centre_view_at_home, key_outcome::redraw},
    {key_test::character, 'd', 'D', nullptr, delta_mode, key_outcome::redraw},
    {key_test::character, 'h', 'H', nullptr, show_help, key_outcome::stay},
    {key_test::character, 'f', 'F', nullptr, frequency_screen, key_outcome::redraw},
    {key_test::character, 'n', 'N', nullptr, node_mode, key_outcome::redraw},
    {key_test::character, 'm', 'M', nullptr, change_map, key_outcome::redraw},
    {key_test::character, 'p', 'P', nullptr, toggle_coverage_circles, key_outcome::redraw},
    {key_test::character, 'r', 'R', nullptr, range_circles, key_outcome::redraw},
    {key_test::character, '?', 0, nullptr, position_query, key_outcome::stay},
    {key_test::character, 't', 'T', nullptr, toggle_terrain_colours, key_outcome::redraw},
    {key_test::character, 'e', 'E', nullptr, profile_to_cursor, key_outcome::redraw},
    {key_test::character, 13, 0, nullptr, everything_mode, key_outcome::redraw},  // Return
};

bool matches(const key_row& row) {
    bool key = false;
    switch (row.test) {
    case key_test::extended:
        key = state.key_ascii == 0 && state.key_scan == row.code;
        break;
    case key_test::character:
        key = state.key_ascii == row.code || (row.other_code && state.key_ascii == row.other_code);
        break;
    case key_test::scan_with_character:
        key = state.key_ascii != 0 && state.key_scan == row.code;
        break;
    case key_test::scan_any_character:
        key = state.key_scan == row.code;
        break;
    }
    return key && (!row.mode_word || contains(state.filter_mode, row.mode_word));
}

}  // namespace

key_outcome handle_key() {
    for (const key_row& row : key_rows) {
        if (matches(row)) {
            row.action();
            return row.then;
        }
    }
    return key_outcome::redraw;  // any other key: the same picture drawn again
}
