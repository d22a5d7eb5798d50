// SPDX-License-Identifier: GPL-3.0-or-later
// The forms of relay A B: the best places with their two links, as text, CSV or JSON;
// without a DEM the links by length (the model's area mode) or by the radio horizons.
#pragma once

#include <cstdio>
#include <string>

#include "answers/relay.h"

// settings: what the links were judged by, for the text.
void write_relay(const relay_answer& answer, const terrain_settings& settings, const std::string& format, FILE* out);
