// SPDX-License-Identifier: GPL-3.0-or-later
// Ellipses in view coordinates, clipped to the target, for boxes anywhere in 32 bits.
#pragma once

#include "draw/target.h"

enum ellipse_kind { ellipse_outline = 2, ellipse_fill = 3 };

// The ellipse inscribed in the box with corners (x1, y1) and (x2, y2), given in either
// order, edges included: outlined (ellipse_outline) or filled (ellipse_fill). Its cost
// follows the part within the target, not its size.
void draw_ellipse(draw_target& t, int kind, int x1, int y1, int x2, int y2);
