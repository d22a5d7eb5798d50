// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the arcs of a TopoJSON file (us-atlas, world-atlas) in degrees.
#pragma once

#include <string>
#include <vector>

#include "lines.h"

enum class arc_choice {
    shared,   // arcs used by two or more geometries of the object: the borders between them
    outline,  // arcs used by one geometry only: the object's outer edge
};

// The arcs of an object chosen by choice. The object is the first of the names given
// that the file holds, or its only object. Arcs that are shared in the object named
// except (when the file has it) are left out, so county lines do not repeat state lines.
bool read_topojson(const std::string& path, const std::vector<std::string>& objects, arc_choice choice,
                   const std::string& except, std::vector<degree_line>& lines, std::string& error);
