// SPDX-License-Identifier: GPL-3.0-or-later
// Labels kept apart on the planner's pictures: each label stands at the first free one
// of its places (the program's own first, then the other sides of what it names), cut
// at the picture's edge, never wrapped; a label with no free place is left out. A
// label never covers another, a server's symbol or what the picture reserves (its
// legend, title and scale bar).
#pragma once

#include <string>
#include <vector>

#include "core/map_labels.h"

struct picture_labels {
    int rows = 0, cols = 0;
    std::vector<char> taken;         // rows x cols text cells
    std::vector<map_label> waiting;  // in the order given
    std::vector<map_label> own;      // the picture's own labels (sites, numbers): placed first
};

// A picture of rows x cols text cells with nothing taken yet.
picture_labels labels_for(int rows, int cols);

// The cells rows top..bottom, columns left..right (from 0, inclusive, cut to the
// picture) taken; and the cells under a box of pixels.
void reserve_cells(picture_labels& labels, int top, int left, int bottom, int right);
void reserve_pixels(picture_labels& labels, int x0, int y0, int x1, int y1);

// A label of the map's drawing (as take_map_label hands it); a server's symbol around
// (x, y) is reserved at once.
void add_map_label(picture_labels& labels, const map_label& label);

// A label of the picture's own for a mark at view pixel (x, y), first at its right.
void add_own_label(picture_labels& labels, const std::string& text, int colour, int x, int y);

struct placed_label {
    std::string text;  // what shows: cut to the picture
    int colour;
    int row, col;      // its first cell, from 0
};

// Places the picture's own labels, then the servers', then the places' by size, the
// larger first; each placed label takes its cells.
std::vector<placed_label> place_labels(picture_labels& labels);

// The labels written on the screen, each cell in the label's colour on black.
void write_labels(const std::vector<placed_label>& placed);
