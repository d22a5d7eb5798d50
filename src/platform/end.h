// The one way the program ends.
#pragma once

// Closes the open files and the display, and ends the program with exit_code. Ending
// with an error, it first repeats on the standard error stream what the screen's texts
// showed since the last key.
[[noreturn]] void end_program(int exit_code);
