// SPDX-License-Identifier: GPL-3.0-or-later
// What a device supplies to the platform layer: the display that shows the
// framebuffer, the keys, and time. Two devices define these routines, chosen at link
// time: the SDL2 window (packetplan) and the scripted device (packetplan-headless).
#pragma once

#include <cstdint>
#include <ctime>

// Reads the device's own command-line options and returns the program's own file
// name as the program is to see it.
const char* device_start(int argc, char** argv);

// Opens the display; false, with the reason in reason, when there is none.
bool device_open(char* reason, int reason_size);

// Closes the display as the program ends with exit_code.
void device_close(int exit_code);

// Takes a waiting key as a BIOS (character, scan code) pair without waiting for one.
// When none is waiting, shows the frame if it changed and idles briefly.
bool device_next_key(int* ascii, int* scan);

// Milliseconds since the program started.
uint32_t device_clock_ms();

// Sleeps until the process clock reaches ms, showing the frame and keeping the
// display responsive meanwhile.
void device_wait_until(uint32_t ms);

// Calendar time in whole seconds, and the local time of day it stands for.
int64_t device_calendar_seconds();
void device_local_time(int64_t seconds, struct tm* out);
