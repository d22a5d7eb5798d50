// One record line of the server list as the loader sees it: its blank-separated
// fields and what makes the loader refuse it. Free of the program state, so that the
// check tool reads the list by the same rules.
#pragma once

#include "files/server_list.h"

// A field is read in pieces of at most this many characters, the rest of a longer
// run counting as a further field; a piece this long cannot be stored.
constexpr int server_field_piece = server_field_length + 1;

struct server_fields {
    char field[4][server_field_piece + 1];
    int count;  // fields found on the line
};

void split_server_fields(const char* line, server_fields& out);

enum record_fault {
    record_sound,
    record_not_four_fields,  // "%s does not contain 4 segments"
    record_long_field,       // a field over server_field_length characters
    record_short_grid,       // a "[" location shorter than 8 characters
    record_bad_lat_lon,      // a "<" location without ">" or "/"
};

// Why the loader refuses a record with these fields, or record_sound.
record_fault server_record_fault(const server_fields& fields);

// The usage letter (Y, N, S or B) of a server of this kind. On an alternate channel
// that already has servers (strict_switch), a switch must both be named one and
// carry the leading "sw".
char usage_letter(const char* kind, bool strict_switch);
