// SPDX-License-Identifier: GPL-3.0-or-later
// Polylines in degrees and in map pixels, and the routines that join their pieces
// and cut them to the map's box.
#pragma once

#include <vector>

// A position in degrees, longitude east positive as the geodata sources give it.
struct degree_point {
    double lon;
    double lat;
};
using degree_line = std::vector<degree_point>;

// A position in map pixels (x east, y south), before rounding.
struct pixel_point {
    double x;
    double y;
};
using pixel_line = std::vector<pixel_point>;

struct pixel_box {
    double left, top, right, bottom;
};

// Joins lines whose ends coincide exactly (pieces cut at bin edges, arcs that meet),
// reversing pieces where needed. Closed rings stay closed.
std::vector<degree_line> stitch_lines(std::vector<degree_line> lines);

// The pieces of a line that lie inside the box, the segments that cross its edge cut
// at the edge. A closed ring that starts inside and leaves the box comes back as one
// piece through its start.
std::vector<pixel_line> clip_line(const pixel_line& line, const pixel_box& box);

// Whether any part of the segment a-b lies inside the box.
bool segment_meets_box(const pixel_point& a, const pixel_point& b, const pixel_box& box);

// The larger side of the line's bounding box.
double line_extent(const pixel_line& line);
