// The redraw cycle: the pass that draws the picture, then the key loop.
#pragma once

// Runs pass after pass; the program leaves it only through end_program.
[[noreturn]] void run_redraw_cycle();
