#include "map/map_list.h"

// Not built yet: the routines of this file come with their own change.
void choose_map_from_list() {}
