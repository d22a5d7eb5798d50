// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS keyboard as the program reads it: keys are (character, scan code) pairs.
#pragma once

// Takes a waiting key: true, with its character code (0 for an extended key) in ascii
// and its scan code in scan, each a byte, when one was waiting. Never waits. A key
// taken means that what the screen's texts showed has been seen.
bool take_key(int* ascii, int* scan);
