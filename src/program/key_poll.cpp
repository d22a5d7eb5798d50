// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/key_poll.h"

#include "core/state.h"
#include "platform/keyboard.h"

void poll_keyboard() {
    state.key_ready = 0;
    int ascii, scan;
    if (take_key(&ascii, &scan)) {
        state.key_ready = 1;
        state.key_ascii = static_cast<int16_t>(ascii);
        state.key_scan = static_cast<int16_t>(scan);
    }
}
