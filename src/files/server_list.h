// SPDX-License-Identifier: GPL-3.0-or-later
// The server list file: the pieces its lines are read in, and loading it into
// server_table and the channels' usage letters. Its line rules are shared by the
// routines that append to it and sort it, and by the check tool's reading.
#pragma once

#include <cstring>

#include "core/state.h"
#include "platform/files.h"

// A line of the list is read up to 99 characters, its line end included; a longer
// line is taken in pieces of that size.
constexpr int server_line_size = 100;

// A comment line begins with "#" or a blank; every other line is a record.
bool is_comment_line(const char* line);

// A piece of the server list as the loader reads it: a line up to 99 characters at a
// time, its line end included, a longer line coming in several pieces.
struct server_list_piece {
    const char* text;
    int line;          // the line of the file it belongs to, from 1
    bool begins_line;  // the first piece of its line
    bool ends_line;    // holds the line's end
    bool unended;      // the file ends in it without a line end: the loader never reads it
};

// Hands take(const server_list_piece&) each piece of a list, open as a file or held in
// memory, in turn, the last being the unended one (empty when the list ends with its
// line end); take returns false to stop.
template <typename list_source, typename take_piece>
void read_server_list_pieces(list_source&& source, take_piece&& take) {
    char text[server_line_size];
    int line = 0;
    bool begins = true;
    for (;;) {
        bool whole = read_text_line(source, text, sizeof text);
        if (begins) ++line;
        const server_list_piece piece{text, line, begins, strchr(text, '\n') != nullptr, !whole};
        if (!take(piece) || !whole) return;
        begins = piece.ends_line;
    }
}

// Reads server_path into server_table and builds standard_usage and alternate_usage.
// Offers to create a missing list; ends the program with exit code 1 when the user
// declines or the list is malformed.
void load_servers();
