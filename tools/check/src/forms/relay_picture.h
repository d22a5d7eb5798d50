// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of relay A B: the candidates over the map in the colours of their
// scores, the path, and the best places ringed and numbered.
#pragma once

#include <string>

#include "answers/relay.h"
#include "inputs/map_inputs.h"
#include "radio/dem.h"

// The map framed to the candidates (over the relief of dem, when the answer is over
// the terrain), the servers as the program draws them, each candidate as a square of
// the grid's spacing in the colour of its score (clear, marginal, obstructed with 20 dB
// of margin or more, with less, unheard), A and B joined by a line, the best places
// ringed and numbered, and a legend; written to path as a PNG. False with a message
// when the map or the picture cannot be had.
bool draw_relay_picture(const server_set& set, const relay_answer& answer, bool have_config, const map_inputs& maps,
                        const dem_set* dem, const std::string& path, std::string& error);
