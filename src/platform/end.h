// The one way the program ends.
#pragma once

// Closes the open files and the display, and ends the program with exit_code.
[[noreturn]] void end_program(int exit_code);
