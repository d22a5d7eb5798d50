// Adding a server at the cursor to the server list file.
#pragma once

void add_server_at_cursor();
