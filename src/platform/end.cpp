// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/end.h"

#include <cstdio>
#include <cstdlib>

#include "platform/device.h"
#include "platform/screen_texts.h"

void end_program(int exit_code) {
    if (close_files_at_end) close_files_at_end();
    if (exit_code != 0) write_screen_texts(stderr);
    device_close(exit_code);
    std::exit(exit_code);
}
