// SPDX-License-Identifier: GPL-3.0-or-later
// The grid-square graticule drawn over the map: the subsquare boundaries every 5
// minutes of longitude and 2.5 minutes of latitude, light blue where they also bound a
// four-character square.
#pragma once

// Draws over the present picture, from the screen centre the last status refresh
// worked out; leaves the drawing colour as it found it.
void draw_graticule();
