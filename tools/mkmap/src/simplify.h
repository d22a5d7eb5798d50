// SPDX-License-Identifier: GPL-3.0-or-later
// Simplifying the map's polylines to whole map pixels within the point budget of the
// program (it draws at most 4000 point lines), the budget spread over the layers.
#pragma once

#include <string>
#include <vector>

#include "lines.h"

struct map_point {
    int x;
    int y;
};
using map_line = std::vector<map_point>;

// One layer's lines in map pixels, as clipped, with its share weight.
struct layer_lines {
    std::string name;
    int colour = 15;
    double weight = 1;
    std::vector<pixel_line> lines;
};

struct layer_result {
    std::string name;
    int colour = 15;
    std::vector<map_line> lines;
    size_t points = 0;
};

// Douglas-Peucker: the points that keep the line within the tolerance of the original.
// A closed ring is split at its point farthest from the start, so it stays a ring.
pixel_line douglas_peucker(const pixel_line& line, double tolerance);

// Simplified, rounded to whole map pixels, repeated points dropped; lines left with
// fewer than two points are dropped.
std::vector<map_line> simplify_lines(const std::vector<pixel_line>& lines, double tolerance);

size_t count_points(const std::vector<map_line>& lines);

// Each layer simplified with the smallest tolerance that keeps it to its share of the
// budget. Shares follow the weights; a layer that needs less than its share leaves the
// rest to the others. A layer that cannot keep to its share even with two points a
// line keeps its longest lines.
std::vector<layer_result> fit_to_budget(const std::vector<layer_lines>& layers, size_t budget);
