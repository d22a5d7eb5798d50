// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a map file in the program's format: the header, the polylines of each layer
// in its colour, the end marker and the place lines.
#pragma once

#include <string>
#include <vector>

#include "frame.h"
#include "places.h"
#include "simplify.h"

// The lines of the map file, each without its line end. The heading is cut to what a
// map line holds. A point that would read as a separator or as the end marker
// (x 0 with y 0 or below) is moved one pixel east.
std::vector<std::string> map_file_lines(const map_frame& frame, const std::string& heading,
                                        const std::vector<layer_result>& layers, const std::vector<place>& places);

// Writes the lines with LF line ends through the program's whole-file replacement, so
// that a map in use is never seen half written and a rewritten map keeps its mode and
// owner.
bool write_lines(const std::string& path, const std::vector<std::string>& lines, std::string& error);
