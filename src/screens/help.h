// SPDX-License-Identifier: GPL-3.0-or-later
// The help screen: the help file, read afresh at every call, shown over the map in
// the frequency screen's text window until the next redraw.
#pragma once

void show_help();
