// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard as the key table reads it: the last key taken, in the program state.
#pragma once

// Sets key_ready to 0 and, when a key is waiting, takes it: key_ready 1, its character
// code in key_ascii and its scan code in key_scan. Never waits.
void poll_keyboard();
