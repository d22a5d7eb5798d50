// SPDX-License-Identifier: GPL-3.0-or-later
// coverage SITE and coverage --channel MHZ: where a server is heard over the DEM,
// which of the map's places it serves, and where two servers on one channel that do
// not hear each other are both heard; as text, CSV or JSON, and as a picture, a KML
// overlay and a GeoTIFF.
#pragma once

#include <string>
#include <vector>

#include "coverage_area.h"
#include "coverage_options.h"
#include "terrain_answers.h"

// The places of the map of plan.ini and of the maps of its map list, each once.
std::vector<coverage_place> map_places();

// coverage SITE or coverage --channel MHZ with the files asked for; the exit status.
int coverage_answer(const terrain_run& run, const coverage_options& options, int height_ft, const std::string& png);
