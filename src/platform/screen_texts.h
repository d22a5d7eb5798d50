// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's texts have shown on the screen since the last key was taken, kept
// so that an ending with an error can repeat it on the standard error stream, where it
// outlives the window. The console mirrors its own texts there as it writes them.
#pragma once

#include <cstdio>

// Adds a text written to the screen (code page 437).
void note_screen_text(const char* text);

// A key was taken: what was shown has been seen.
void forget_screen_texts();

// Writes the texts noted since the last key, in UTF-8, each ending a line.
void write_screen_texts(FILE* out);
