// Reading and drawing the map file at every redraw.
#pragma once

void load_and_draw_map();
