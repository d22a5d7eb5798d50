// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the program ends.
#pragma once

// The routine end_program calls first: the program's own open files are closed there.
// None until the program gives one.
inline void (*close_files_at_end)() = nullptr;

// Closes the program's files and the display, and ends the program with exit_code. Ending
// with an error, it first repeats on the standard error stream what the screen's texts
// showed since the last key.
[[noreturn]] void end_program(int exit_code);
