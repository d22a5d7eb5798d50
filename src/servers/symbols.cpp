#include "servers/symbols.h"

// Not built yet: the routines of this file come with their own change.
void draw_home_and_circles() {}
