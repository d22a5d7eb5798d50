// SPDX-License-Identifier: GPL-3.0-or-later
// The forms of links and clashes over the terrain (or by the model's area mode without
// a DEM): text, CSV or JSON, each link or clash with its figures.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "answers/terrain_clashes.h"
#include "answers/terrain_links.h"

// by_length: judged by the model's area mode, without a DEM.
void write_terrain_links(const server_set& set, const terrain_link_report& links, const terrain_settings& settings,
                         bool by_length, const std::string& format, FILE* out);

// Finds the clashes (for_each_terrain_clash) and writes each as it is found: JSON and
// CSV at once, the text's columns once all are found, from a few figures kept of each.
// The ends of every clash go to ends, for a picture, when given; the search's progress
// to progress, when that is a terminal; returns how many there are.
size_t write_terrain_clashes(const server_set& set, const dem_set* dem, const terrain_settings& settings,
                             const std::string& format, FILE* out, std::vector<std::pair<size_t, size_t>>* ends,
                             FILE* progress = nullptr);
