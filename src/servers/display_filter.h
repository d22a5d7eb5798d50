// SPDX-License-Identifier: GPL-3.0-or-later
// Which servers a redraw shows: the display modes, and link.lst in the LAN modes.
#pragma once

#include <cstdint>

enum server_choice { server_skip, server_show, server_show_and_link };

// What the current filter_mode does with the record whose first text is
// server_table[index]. Reads the mode, selected_freq and the DELTA texts only.
server_choice select_server(int32_t index);

// The server pass of a redraw: works out the DELTA neighbours, then draws every
// shown record and keeps the lines of the linked ones in link_lines, for the link
// plot to write to link_file.
void draw_servers();
