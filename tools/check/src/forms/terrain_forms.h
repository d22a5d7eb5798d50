// SPDX-License-Identifier: GPL-3.0-or-later
// The forms of links and clashes over the terrain: text, CSV or JSON, each link or
// clash with its terrain's figures.
#pragma once

#include <cstdio>
#include <string>

#include "answers/terrain_clashes.h"
#include "answers/terrain_links.h"

void write_terrain_links(const server_set& set, const terrain_link_report& links, const std::string& format, FILE* out);

void write_terrain_clashes(const server_set& set, const terrain_clash_report& report, const std::string& format,
                           FILE* out);
