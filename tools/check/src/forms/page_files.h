// SPDX-License-Identifier: GPL-3.0-or-later
// The network page's own files (tools/check/page/), built into the program, so that
// the installed planner needs nothing but Leaflet to write a page.
#pragma once

#include <string_view>

extern const std::string_view page_script;      // network.js
extern const std::string_view page_style;       // network.css
extern const std::string_view leaflet_licence;  // Leaflet's BSD-2-Clause licence, which the page carries
