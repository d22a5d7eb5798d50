// SPDX-License-Identifier: GPL-3.0-or-later
// The splash screen's greeting by the time of day and its joke line.
#pragma once

// Fills greeting_line from the time of day and joke_line from three random phrases.
void make_greeting();
