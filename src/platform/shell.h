// The command shell the program hands its three command lines to: "cls", "copy A B"
// and "sort <A >B". It is interpreted here; no system command interpreter is started,
// and any other line does nothing.
#pragma once

void run_shell(const char* command_line);
