// SPDX-License-Identifier: GPL-3.0-or-later
// The command shell the program hands its three command lines to: "cls", "copy A B"
// and "sort <A >B". It is interpreted here; no system command interpreter is started,
// and any other line does nothing.
#pragma once

// Returns 0, or the system's error number when a copy or a sort could not be made
// (then no part of a copy exists).
int run_shell(const char* command_line);
