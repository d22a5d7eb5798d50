// SPDX-License-Identifier: GPL-3.0-or-later
// The server list as the planner holds it: every record, in list order, read by
// the program's own rules, with the findings of reading it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/server_record.h"
#include "geo/geo.h"

struct finding {
    int line;          // line of the list, from 1
    bool error;        // an error; otherwise a warning
    std::string code;  // stable name of the kind of finding
    std::string message;
    std::string text;  // the line as read, without its line end
};

// A server holds its record's text once: the fields are parts of joined, and the link
// entries are read from its location where they are needed, as a list of a million
// servers is held whole.
struct server {
    std::string joined;        // the four fields joined by blanks, as the drawing reads them
    std::string alias_field;   // the kind and alias, field(1), held apart as most answers name it
    uint8_t field_start[4] = {0, 0, 0, 0};  // where each field begins in joined
    int line = 0;              // its line in the list
    int record = 0;            // its place among the records, from 1
    bool placed = false;       // the location gives a position
    bool grid_placed = false;  // the location names a grid square, as the link plot needs
    bool linked = false;       // the location holds "~": it has link entries
    bool grey = false;         // not yet on the air ("*")
    lat_lon at = {0, 0};       // degrees north, degrees west
    int height_ft = 50;
    unsigned marks = 0;        // kind_mark bits
    double radius_miles = 0;   // radio horizon of the antenna
    long channel_hz = 0;       // field 1 rounded to the plan's step

    // Field f (0 to 3: channel, kind and alias, place, location), as the loader keeps it.
    std::string_view field(int f) const {
        size_t end = f < 3 ? field_start[f + 1] - 1u : joined.size();
        return std::string_view(joined).substr(field_start[f], end - field_start[f]);
    }
    const std::string& alias() const { return alias_field; }
};

// The server's channel as an answer writes it: the plan's figure ("145.01"), or the
// record's own text where it gives no channel ("1e300", "nan"), which JSON writes as
// null.
std::string channel_as_written(const server& s);

// Appends the server's link entries, in the order of its location, to entries: views
// into its text, none when it has no "~".
void append_link_entries(const server& s, std::vector<std::string_view>& entries);

struct server_set {
    std::string path;
    std::vector<server> servers;
    std::vector<finding> findings;  // what reading found, in line order
    int records = 0;                // record lines, sound or not
};

// Reads the list at path. False, with a message naming the file, when it cannot be
// read, is not a text file or holds no records.
bool read_server_set(const std::string& path, server_set& set, std::string& error);
