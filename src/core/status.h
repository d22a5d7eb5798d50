// The status line: cursor position, display mode, zoom, map, scale bar and keys.
#pragma once

void show_status();
