// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency plan screen: the channels of the plan in use (the program's 48 or a
// region's) with their usage, and picking one.
#pragma once

// Shows the channel table over the screen and lets the arrow keys move the selected
// channel; any other key leaves it (Return also empties filter_mode). Leaves the
// screen cleared and the text window whole.
void frequency_screen();

// Writes the current channel's cell: highlighted between "<" and ">" in colour 14,
// plain for any other colour.
void mark_frequency_cell(int colour);
