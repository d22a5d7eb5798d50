// SPDX-License-Identifier: GPL-3.0-or-later
// The forms of profile A B: the path's figures and every sample, as text, CSV (one
// table, a row column telling the link's row from the points') or JSON.
#pragma once

#include <cstdio>
#include <string>

#include "answers/profile.h"

// settings: what the path was judged by, for the text.
void write_profile(const profile_answer& answer, const terrain_settings& settings, const std::string& format,
                   FILE* out);
