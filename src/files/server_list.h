// The server list file: loading it into server_table and the channels' usage letters.
// Its line rules are shared by the routines that append to it and sort it.
#pragma once

#include "core/state.h"

// A line of the list is read up to 99 characters, its line end included; a longer
// line is taken in pieces of that size.
constexpr int server_line_size = 100;

// A comment line begins with "#" or a blank; every other line is a record.
bool is_comment_line(const char* line);

// Reads server_path into server_table and builds standard_usage and alternate_usage.
// Offers to create a missing list; ends the program with exit code 1 when the user
// declines or the list is malformed.
void load_servers();
