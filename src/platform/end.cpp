#include "platform/end.h"

#include <cstdio>
#include <cstdlib>

#include "core/state.h"
#include "platform/device.h"
#include "platform/screen_texts.h"

void end_program(int exit_code) {
    if (state.link_file) fclose(state.link_file);
    if (state.map_file) fclose(state.map_file);
    state.link_file = state.map_file = nullptr;
    if (exit_code != 0) write_screen_texts(stderr);
    device_close(exit_code);
    std::exit(exit_code);
}
