// The grid-square graticule drawn over the map.
#pragma once

void draw_graticule();
