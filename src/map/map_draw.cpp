#include "map/map_draw.h"

// Not built yet: the routines of this file come with their own change.
void load_and_draw_map() {}
