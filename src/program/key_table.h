// SPDX-License-Identifier: GPL-3.0-or-later
// The command keys of the key loop: what each key does, and whether the loop waits
// for the next key in place or a new redraw pass begins.
#pragma once

enum class key_outcome { stay, redraw };

// Handles the key in key_ascii and key_scan by the first row of the key table that
// matches it. Escape ends the program (after sorting an extended server list).
key_outcome handle_key();
