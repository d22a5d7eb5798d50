#include "core/status.h"

// Not built yet: the routines of this file come with their own change.
void show_status() {}
