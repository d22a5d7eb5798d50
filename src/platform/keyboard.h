// The BIOS keyboard as the program reads it: keys are (character, scan code) pairs.
#pragma once

// Sets key_ready to 0 and, when a key is waiting, takes it: key_ready 1, its character
// code in key_ascii and its scan code in key_scan. Never waits.
void poll_keyboard();
