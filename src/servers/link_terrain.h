// SPDX-License-Identifier: GPL-3.0-or-later
// The program over the terrain: the DEM that plan.ini's dem= lines name, opened at
// its first use, and the links of the link plot and the path from home to the cursor
// judged over it as the planner judges them (judge_link, by the model's settings of
// plan.ini), with the notes on the row below the top row that say what was found.
#pragma once

#include <string>
#include <vector>

#include "geo/geo.h"
#include "radio/link_judgement.h"
#include "radio/terrain_path.h"
#include "radio/profile.h"

// The DEM of plan.ini's dem= lines, opened (and GDAL loaded) at the first call and
// kept while those lines are the ones it was opened from, with the model's settings of
// plan.ini. False, with the note that says why, when plan.ini names none, it cannot be
// opened or a setting line is a mistake.
bool terrain_dem_ready(std::string& why);

// One end of a link of the plot, as its record gives it.
struct plot_link_end {
    lat_lon at;      // the grid square's centre
    int antenna_ft;  // the record's antenna, 50 ft without one
    long channel_hz; // its channel, 0 for none
};

struct plot_link_pair {
    plot_link_end a, b;  // a the first in list order, whose channel the path takes
};

// The verdicts of the link plot's links, a verdict for each pair, judged over the DEM
// (which must be ready) for the plot of these link lines and kept: the same lines
// again, with the same DEM, are given their verdicts without a path judged. While
// they are judged, the note row says so.
const std::vector<link_verdict>& plot_link_verdicts(const std::string& link_lines,
                                                    const std::vector<plot_link_pair>& pairs);

// The colour of the links of a verdict, and the legend's name of it.
int verdict_colour(link_verdict verdict);

// What the plot's links came to: "Links over terrain: 12 work, 1 weak, 1 fail." on the
// note row, the counts in their colours (no terrain only when there are such links),
// and the legend of the four colours at the right end of the row below; counts is
// indexed by link_verdict.
void write_plot_verdicts_note(const int (&counts)[4]);

// The path from home (plan.ini's position, its grid square's centre when it gives a
// grid square, and plan.ini's antenna) to the cursor (a record's
// default antenna, default_antenna_ft) over the DEM, which must be ready: true with its profile, its
// figures and the cursor's name (its position as the planner's LOCATION, 49.6117N,6.1300E),
// else false with the note that says why.
struct home_path {
    std::string cursor_name;
    path_profile profile;
    terrain_link link;
};
bool judge_home_to_cursor(home_path& path, std::string& why);

// A note on the row below the top row, in the notes' colour, over what stood there.
void write_terrain_note(const std::string& text);

// The note kept for the next pass (terrain_note), written after its links; then it is
// gone.
void show_terrain_note();
