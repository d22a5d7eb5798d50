#include "files/sort_list.h"

// Not built yet: the routines of this file come with their own change.
void sort_server_list() {}
