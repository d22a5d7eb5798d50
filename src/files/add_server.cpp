#include "files/add_server.h"

// Not built yet: the routines of this file come with their own change.
void add_server_at_cursor() {}
