// SPDX-License-Identifier: GPL-3.0-or-later
// The named links as the lines of the picture of pairs: every link with a position in
// the colour of its verdict (over the terrain or by the model: works, weak, fails, no
// terrain; by the radio horizons: in reach or not), and the meanings of the colours
// drawn, for the legend.
#pragma once

#include <vector>

#include "answers/links.h"
#include "answers/terrain_links.h"
#include "forms/map_picture.h"

void terrain_link_lines(const terrain_link_report& links, std::vector<picture_line>& lines,
                        std::vector<line_meaning>& meanings);
void reach_link_lines(const link_report& report, std::vector<picture_line>& lines, std::vector<line_meaning>& meanings);
