// SPDX-License-Identifier: GPL-3.0-or-later
// Time as the program sees it: a millisecond process clock and the calendar clock.
#pragma once

#include <cstdint>

// Milliseconds since the program started.
uint32_t process_clock();

// Waits until the process clock has passed its value now plus n; sleeps meanwhile.
void wait_clock(uint32_t n);

// Calendar time in whole seconds.
int64_t calendar_seconds();

// The local time of day now as "hh:mm:ss".
void time_of_day_text(char (&text)[9]);
