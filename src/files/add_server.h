// SPDX-License-Identifier: GPL-3.0-or-later
// Adding a server at the cursor to the server list file.
#pragma once

// Asks on the top row for the new server's call and place name and, when the user
// confirms, appends its record at cursor_grid on the selected channel and reloads the
// list. An answer, or a cursor off the Earth, that would make the list unreadable is
// refused with a message, and nothing is written.
void add_server_at_cursor();
