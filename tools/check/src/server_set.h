// The server list as the check tool holds it: every record, in list order, read by
// the program's own rules, with the findings of reading it.
#pragma once

#include <string>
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

struct server {
    std::string fields[4];     // channel, kind and alias, place, location: as the loader keeps them
    std::string joined;        // the four fields joined by blanks, as the drawing reads them
    int line = 0;              // its line in the list
    int record = 0;            // its place among the records, from 1
    bool placed = false;       // the location gives a position
    bool grid_placed = false;  // the location names a grid square, as the link plot needs
    lat_lon at = {0, 0};       // degrees north, degrees west
    int height_ft = 50;
    double radius_miles = 0;   // radio horizon of the antenna
    long channel_hz = 0;       // field 1 rounded to the plan's step
    bool grey = false;         // not yet on the air ("*")
    unsigned marks = 0;        // kind_mark bits
    std::vector<std::string> links;  // link entries, when the location holds "~"

    const std::string& alias() const { return fields[1]; }
};

struct server_set {
    std::string path;
    std::vector<server> servers;
    std::vector<finding> findings;  // what reading found, in line order
    int records = 0;                // record lines, sound or not
};

// Reads the list at path. False, with a message naming the file, when it cannot be
// read, is not a text file or holds no records.
bool read_server_set(const std::string& path, server_set& set, std::string& error);
