#include "platform/keyboard.h"

#include "core/state.h"
#include "platform/device.h"
#include "platform/screen_texts.h"

void poll_keyboard() {
    state.key_ready = 0;
    int ascii, scan;
    if (device_next_key(&ascii, &scan)) {
        forget_screen_texts();
        state.key_ready = 1;
        state.key_ascii = static_cast<int16_t>(ascii & 0xFF);
        state.key_scan = static_cast<int16_t>(scan & 0xFF);
    }
}
