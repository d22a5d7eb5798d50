// SPDX-License-Identifier: GPL-3.0-or-later
// The device of the check tool's pictures: a framebuffer that is never shown, no
// keys and a clock that never waits. The picture is drawn without a question to
// the user, so no key is ever asked for; should one be, the answer is "n".
#include <ctime>

#include "platform/device.h"

const char* device_start(int, char** argv) { return argv[0]; }
bool device_open(char*, int) { return true; }
void device_close(int) {}

bool device_next_key(int* ascii, int* scan) {
    *ascii = 'n';
    *scan = 49;
    return true;
}

uint32_t device_clock_ms() { return 0; }
void device_wait_until(uint32_t) {}
int64_t device_calendar_seconds() { return static_cast<int64_t>(time(nullptr)); }
void device_local_time(int64_t seconds, struct tm* out) {
    time_t t = static_cast<time_t>(seconds);
    localtime_r(&t, out);
}
