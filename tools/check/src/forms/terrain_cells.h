// SPDX-License-Identifier: GPL-3.0-or-later
// A terrain link's figures as the answers write them: the JSON object "terrain", the
// CSV columns and the text columns, all with the same figures and decimals.
#pragma once

#include <string>
#include <vector>

#include "radio/terrain_path.h"

// {"model": ..., "verdict": ..., "margin_db": ..., ..., "samples": N, "itm": {...}};
// figures the link does not have (no_terrain, no profile, heights not searched, not
// ITM) are null.
std::string terrain_json(const terrain_link& link, bool heights);

// The names of the CSV columns of terrain_cells, and the cells themselves.
std::vector<std::string> terrain_csv_names();
void terrain_cells(const terrain_link& link, bool heights, std::vector<std::string>& cells);

// The text columns: VERDICT, MARGIN DB, LOSS DB, CLEARANCE, RATIO, CLEAR-A FT, CLEAR-B FT.
std::vector<std::string> terrain_text_names();
void terrain_text_cells(const terrain_link& link, bool heights, std::vector<std::string>& cells);

// A clear height in a column ("57", ">1000") or in a sentence ("57 ft", "more than
// 1000 ft").
std::string clear_height_text(int feet, bool text);

// The first uncovered point of a no_terrain link, as a message: "the DEM does not
// cover 49.8123,-6.0123, 3.21 miles from A" or "12 of the 240 DEM cells under it are
// voids, more than 5 %".
std::string no_terrain_reason(const terrain_link& link);

// What an answer was judged by, for its text: "ITM (Longley-Rice), 50 % of the time,
// 50 % of situations", "Bullington's knife edge", "ITM's area mode, delta h 90 m, ...".
std::string model_text(const terrain_settings& settings, bool by_length);
