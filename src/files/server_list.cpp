#include "files/server_list.h"

// Not built yet: the routines of this file come with their own change.
void load_servers() {}
