// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the map's drawing: place names and servers' labels. The program
// writes each where it stands; a drawing that places them itself (the planner's
// pictures, which keep them apart) sets the state's taker, and each is handed to it
// instead, with the cell the program would have written it at.
#pragma once

#include <string>

struct map_label {
    std::string text;
    int colour;
    int row, col;   // the text cell, from 1, the program writes it at
    int x, y;       // the view pixel of what it names
    bool server;    // a server's label (its symbol stands at x, y), else a place's name
    double size;    // a place's size from the map (the larger named first); 0 for a server
};
