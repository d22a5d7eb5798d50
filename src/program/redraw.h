// SPDX-License-Identifier: GPL-3.0-or-later
// The redraw cycle: the pass that draws the picture, then the key loop.
#pragma once

// Runs pass after pass; the program leaves it only through end_program.
[[noreturn]] void run_redraw_cycle();

// The drawing stage of a pass: the map, the servers, home and its circles, the links
// in the LAN modes, and a note of the terrain keys when one is waiting.
void redraw_pass();

// Refreshes the status line and handles keys until one asks for a new pass.
void run_key_loop();
