// SPDX-License-Identifier: GPL-3.0-or-later
// One record line of the server list as the loader sees it: its blank-separated
// fields, what makes the loader refuse it and the texts that say so, the kind marks
// and usage letter of its kind, and its antenna's height and radio horizon. Free of
// the program state, so that the viewer and the check tool read a record by the same
// rules.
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
    record_not_four_fields,  // not four fields
    record_long_field,       // a field over server_field_length characters
    record_short_grid,       // a "[" location shorter than 8 characters
    record_bad_lat_lon,      // a "<" location without ">" or "/"
};

// Why the loader refuses a record with these fields, or record_sound.
record_fault server_record_fault(const server_fields& fields);

// What is said of a refused record: the program's refusal (a format for the line),
// what the line should have held, and the check tool's finding code and message.
struct record_fault_texts {
    const char* refusal;
    const char* expected;
    const char* code;
    const char* finding;  // for record_not_four_fields a format for the field count
};

// The texts of a fault other than record_sound. An empty line among the records is
// told apart from a field too many or too few in what it should have held.
record_fault_texts fault_texts(record_fault fault, const server_fields& fields);

// Whether a kind-and-call field begins with "sw" in either letter case, as a switch's
// call does.
bool leading_sw(const char* kind);

// The kind marks of a kind-and-call field: which of the kind display modes show it.
enum kind_mark { kind_bbs = 1, kind_node = 2, kind_switch = 4, kind_yccc = 8, kind_lighthouse = 16 };

// The kind_mark bits of a kind field, as the BBS, node, switch, YCCC and lighthouse
// modes outside LAN test it.
unsigned kind_marks(const char* kind);

// The usage letter (Y, N, S or B) of a server of this kind. On an alternate channel
// that already has servers (strict_switch), a switch must both be named one and
// carry the leading "sw".
char usage_letter(const char* kind, bool strict_switch);

// A record's antenna height in feet when it gives none.
constexpr int default_antenna_ft = 50;

// The antenna height in feet of a record's fields joined by blanks: the number after
// the "/" that follows the first "{"; default_antenna_ft without "{" or without that "/".
int antenna_height(const char* server_line);

// The radio horizon in statute miles of an antenna this many feet high, the reach of
// a server and the radius of its coverage circle; a height below ground counts as
// none.
double radio_horizon(int height_ft);
