// SPDX-License-Identifier: GPL-3.0-or-later
// Lines in view coordinates (pixels from the target's view origin, y downwards),
// clipped to the target.
#pragma once

#include "draw/target.h"

// Draws from the current position to (x, y), both ends included, and makes (x, y)
// the current position. Points may lie anywhere in 32 bits; what is off the target is
// clipped, never wrapped.
void line_to(draw_target& t, int x, int y);
