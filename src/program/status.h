// SPDX-License-Identifier: GPL-3.0-or-later
// The status line: cursor position, display mode, zoom, map, scale bar and keys.
#pragma once

// Works out the cursor's and the screen centre's positions, draws the cursor, writes
// the top row and the two bottom rows, and lets an unheld display mode lapse.
void show_status();
