// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the cursor with the arrow keys: one pixel a press, four while presses come
// within one clock second, kept within the screen below the top row and above the
// two bottom rows.
#pragma once

enum class cursor_direction { up, down, left, right };

// Erases the cursor at its place and moves cursor_box one step; the next status
// refresh draws it at the new place.
void move_cursor(cursor_direction direction);
