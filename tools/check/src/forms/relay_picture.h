// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of relay A B: the candidates under the map's lines in the colours of
// their weaker hop's margin, the path, and the best places ringed and numbered.
#pragma once

#include <string>

#include "answers/relay.h"
#include "inputs/map_inputs.h"
#include "radio/dem.h"

// The map framed to the candidates (over the relief of dem, when the answer is over
// the terrain), the servers as the program draws them, each candidate as a square of
// the grid's spacing, translucent, in the colour of its weaker hop's margin on a
// continuous scale from 0 dB to the best (grey below 0 dB), A and B joined by a line,
// the best places ringed and numbered, and a legend of every colour with the scale in
// dB; written to path as a PNG in true colour. False with a message when the map or
// the picture cannot be had.
bool draw_relay_picture(const server_set& set, const relay_answer& answer, bool have_config, const map_inputs& maps,
                        const dem_set* dem, const std::string& path, std::string& error);
