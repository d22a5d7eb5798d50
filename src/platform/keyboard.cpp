// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard.h"

#include "platform/device.h"
#include "platform/screen_texts.h"

bool take_key(int* ascii, int* scan) {
    if (!device_next_key(ascii, scan)) return false;
    forget_screen_texts();
    *ascii &= 0xFF;
    *scan &= 0xFF;
    return true;
}
