// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

#include "platform/device.h"

uint32_t process_clock() { return device_clock_ms(); }

void wait_clock(uint32_t n) { device_wait_until(device_clock_ms() + n); }

int64_t calendar_seconds() { return device_calendar_seconds(); }

void time_of_day_text(char (&text)[9]) {
    struct tm local;
    device_local_time(device_calendar_seconds(), &local);
    snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(local.tm_hour) % 24u,
             static_cast<unsigned>(local.tm_min) % 60u, static_cast<unsigned>(local.tm_sec) % 61u);
}
