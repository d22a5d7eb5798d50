// SPDX-License-Identifier: GPL-3.0-or-later
// The unit tests' way of ending the program: the open files are closed as the real
// routine closes them, then program_exit is thrown for the test to catch.
#include "platform/end.h"

#include "core/state.h"
#include "test_support.h"

void end_program(int exit_code) {
    if (state.link_file) fclose(state.link_file);
    if (state.map_file) fclose(state.map_file);
    state.link_file = state.map_file = nullptr;
    throw program_exit{exit_code};
}
