// SPDX-License-Identifier: GPL-3.0-or-later
// The one program-wide record: every value that more than one routine reads or
// writes, grouped as the program uses them. Text limits are the array sizes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/map_labels.h"

// The most records the server list may hold.
constexpr int max_server_records = 300;

// The longest field a record may hold.
constexpr int server_field_length = 34;

struct cursor_box_t {
    int16_t left, top, right, bottom;  // the cursor is the circle inscribed in this box
};

struct program_state {
    /* File names and open files */
    char map_path[40] = "neweng.map";            // map file in use
    char previous_map_path[40] = "neweng.map";   // map before the last choice from the map list
    char server_path[16] = "twometer.pln";       // server list file
    char config_path[9] = "plan.ini";            // configuration file
    char help_path[11] = "trelmo.hlp";           // help text file
    char map_list_path[40] = "maplist.usa";      // map list file
    char sort_in_path[9] = "sort.one";           // scratch file fed to the line sort
    char sort_out_path[9] = "sort.two";          // scratch file the line sort writes
    char link_scratch_path[9] = "link.lst";      // scratch file of link candidates
    FILE* link_file = nullptr;                   // link_scratch_path, open "w+" for the whole run
    // this pass's lines for link_file: a record's four fields, three commas and "\n" each
    char link_lines[max_server_records * (4 * server_field_length + 3 + 1)] = "";
    int32_t link_lines_length = 0;    // characters in link_lines
    FILE* map_file = nullptr;                    // map_path open for reading; nullptr when not open
    std::vector<std::string> dem_paths;          // the DEMs of plan.ini's dem= lines, relative ones from its directory
    std::vector<std::pair<std::string, std::string>> setting_lines;  // plan.ini's KEY=VALUE lines, in order

    /* Screen geometry, set once at start-up */
    int16_t screen_maxx = 0;  // graphics width in pixels minus 1
    int16_t screen_maxy = 0;  // graphics height in pixels minus 1
    int16_t text_cols = 0;    // text columns of the mode
    int16_t text_rows = 0;    // text rows of the mode

    /* View */
    float zoom = 1.0f;               // map pixels per screen pixel: 0.125 ... 4, powers of two
    float zoom_max = 4.0f;           // largest zoom; constant
    float zoom_min = 0.125f;         // smallest zoom; constant
    int16_t zoom_out_request = 0;    // double zoom at the next map load
    int16_t zoom_in_request = 0;     // halve zoom at the next map load
    int16_t pan_x = 0, pan_y = 0;    // map pixels shown at the view origin
    int16_t centre_on_home = 1;      // recentre on home at the next map load, then put the cursor there
    int16_t off_map_acknowledged = 0;  // home is off this map and the user chose to go on
    float view_centre_lat = 0, view_centre_lon = 0;  // degrees at the screen centre, each status refresh

    /* Map header, read at every map load */
    float map_ref_lat = 0;      // latitude of map pixel row 0
    float map_ref_lon = 0;      // longitude (west positive) of map pixel column 0
    int16_t map_scale = 0;      // map pixels per degree
    float map_center_lat = 0;   // latitude of the map's centre
    float map_center_lon = 0;   // longitude of the map's centre
    int16_t map_radius_miles = 0;  // radius the map covers, miles

    /* Home station */
    char home_location_text[30] = "";   // first configuration word: grid square or latitude
    char home_longitude_text[50] = "";  // second configuration word: longitude when not a grid square
    int16_t home_is_grid = 0;           // the first word is a grid square
    int16_t home_antenna_ft = 50;       // home antenna height, feet
    int16_t home_x = 0, home_y = 0;     // view position of home; 0, 0 when off the map or just centred

    /* Cursor */
    cursor_box_t cursor_box = {0, 0, 0, 0};
    float cursor_lat = 0, cursor_lon = 0;  // degrees at the cursor centre, longitude in 0 ... 360
    char cursor_grid[10] = "";             // grid square of the cursor centre
    time_t last_move_time = 0;             // calendar second of the last arrow-key move

    /* Channels: 2-metre frequencies in MHz; the program's own plan has two decimals */
    static constexpr char standard_freqs[25][7] = {
        "144.91", "144.93", "144.95", "144.97", "144.99", "145.01", "145.03", "145.05", "145.07",
        "145.09", "145.51", "145.53", "145.55", "145.57", "145.59", "145.61", "145.63", "145.65",
        "145.67", "145.69", "145.71", "145.73", "145.75", "145.77", "145.79"};
    static constexpr char alternate_freqs[23][7] = {
        "144.92", "144.94", "144.96", "144.98", "145.00", "145.02", "145.04", "145.06",
        "145.08", "145.52", "145.54", "145.56", "145.58", "145.60", "145.62", "145.64",
        "145.66", "145.68", "145.70", "145.72", "145.74", "145.76", "145.78"};
    char channel_plan_path[40] = "";  // the region's plan that plan.ini names; empty: the program's own is in use
    int16_t channel_plan_path_cut = 0;  // plan.ini's channels= name is longer than channel_plan_path holds
    char plan_freqs[48][9] = {};      // the region's channels in its order, as "144.8125": the first 25 stand
                                      // where the standard channels do, the others where the alternate ones do
    int16_t plan_reserved[48] = {};   // 1: the channel is never suggested for a new server
    char plan_written[48][13] = {};   // the region's channels as its plan file writes them, "144.800"
    int16_t plan_count = 0;           // channels in plan_freqs; 0 while the program's own plan is in use
    int32_t plan_spacing_hz = 10000;  // neighbour channels stand this far apart (DELTA mode)
    char selected_freq[22] = "";      // channel text the frequency filter looks for; "14" matches all
    int16_t freq_index = 0;           // index of the current channel in its table
    int16_t freq_alternate = 0;       // freq_index counts in alternate_freqs, or from the plan's 26th channel
    float delta_low = 0, delta_high = 0;             // selected channel -/+ the spacing (0.01 MHz) in DELTA mode
    char delta_low_text[20] = "", delta_high_text[20] = "";  // the same as "%3.2f", or as the plan's channels; empty outside DELTA

    /* Server list */
    // four texts per server: channel, kind and call, name, location
    char server_table[4 * max_server_records][server_field_length + 1] = {};
    int32_t server_string_count = 0;   // texts loaded, four per server
    char standard_usage[std::size(standard_freqs)][10] = {
        "nothing", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing",
        "nothing", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing",
        "nothing", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing",
        "nothing", "nothing", "nothing", "nothing"};  // usage letters Y N S B per standard channel (a region's first 25)
    char alternate_usage[std::size(alternate_freqs)][10] = {
        "nothing", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing",
        "nothing", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing",
        "nothing", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing"};  // per alternate channel (a region's 26th to 48th)
    int16_t list_modified = 0;  // a server was added; sort the list when the program ends

    /* Display mode */
    char filter_mode[20] = "";        // which servers a redraw shows, maybe followed by "hold"
    int16_t range_circles_on = 0;     // draw 10-mile range rings in the next redraw
    int16_t coverage_circles_on = 0;  // draw the servers' coverage circles
    int16_t terrain_colours_on = 0;   // the LAN modes draw each link in the colour of its verdict over the DEM
    char terrain_note[81] = "";       // a note on the terrain for the next pass to show below the top row

    /* Keyboard, written by poll_keyboard */
    int16_t key_ready = 0;  // the last poll found and read a key
    int16_t key_ascii = 0;  // character code of the last key; 0 for an extended key
    int16_t key_scan = 0;   // scan code of the last key

    /* Geography work area: inputs and outputs of the grid and distance routines */
    float work_lat = 0, work_lon = 0;  // degrees north, degrees west
    char grid_square[10] = "";         // output of latlon_to_grid, six lower-case characters
    char grid_input[20] = "";          // input of grid_to_latlon, six characters
    double distance_miles = 0;         // output of distance_miles_to

    /* Start-up texts */
    char version_text[6] = "";    // two characters before the first "." of the program's name
    char greeting_line[80] = "";  // time-of-day greeting, ending in a newline
    char joke_line[80] = "";      // quoted joke, ending in a carriage return

    /* Kept by one routine from one call to the next */
    int16_t place_size_threshold = 0;  // map drawing: smallest place size named, times two
    int16_t query_line_count = 0;      // position query: server lines the last query wrote

    /* Drawing */
    // Empty while the program draws its labels where they stand; a drawing that places
    // them itself (the planner's pictures) sets it, and every label is handed to it.
    std::function<void(const map_label&)> take_map_label;
};

extern program_state state;
