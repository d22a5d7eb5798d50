// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from the program's first instruction to the redraw cycle.
#pragma once

// Runs the program; it ends only through end_program.
[[noreturn]] void start_program(const char* program_name);

// The screen geometry from the video mode.
void measure_screen();

// The start-up view: the pan at (screen_maxx, screen_maxy) and the view origin at the
// screen centre.
void place_start_view();

// version_text from the program's own file name.
void set_version_text(const char* program_name);

// server_path and map_list_path from map_path.
void derive_list_paths();

// What start-up does between the graphics mode and the splash: the screen's geometry,
// the version text, the configuration, the derived names, the start view and the
// server list.
void load_start_files(const char* program_name);

// Opens link.lst for the whole run (an unnamed temporary file where it cannot be made).
void open_link_scratch();

// The splash screen: five centred rows, then the joke line scrolling until a key.
void show_splash(const char* program_name);
