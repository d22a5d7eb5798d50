// SPDX-License-Identifier: GPL-3.0-or-later
// The console: a teletype at the hardware text cursor, for prompts, answers and
// fatal messages. It writes into the same screen in colour 7 and mirrors every
// character to the standard error stream, so a message outlives the window.
#pragma once

// Places the hardware text cursor; row and column count from 0 over the whole screen.
void set_text_cursor(int row, int col);

// printf to the console: "\n" goes to the start of the next line, "\r" to the start of
// this one; the last column wraps and the last line scrolls the whole screen.
__attribute__((format(printf, 1, 2))) void console_print(const char* format, ...);

// Waits for a key, echoes its character and returns its character code.
int read_key_echo();

// Reads a typed line with echo up to Return, which is not stored; Backspace takes
// back a character. At most size - 1 characters are kept.
void read_line(char* buffer, int size);

// Clears the console: the whole screen, with the cursor at the top left.
void console_clear();

// Puts the cursor back to the top left without clearing (for tests).
void reset_console();
