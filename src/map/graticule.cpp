#include "map/graticule.h"

// Not built yet: the routines of this file come with their own change.
void draw_graticule() {}
