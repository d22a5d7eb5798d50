#include "servers/query.h"

// Not built yet: the routines of this file come with their own change.
void position_query() {}
