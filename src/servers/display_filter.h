// Which servers a redraw shows: the display modes, and link.lst in the LAN modes.
#pragma once

void draw_servers();
