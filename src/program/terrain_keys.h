// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the terrain: t, the link plot in the colours of the links' verdicts over
// the DEM of plan.ini, and e, the profile from home to the cursor.
#pragma once

// Turns the terrain colours of the LAN modes on (when the DEM can be opened) or off;
// the next pass draws them, or says why it cannot.
void toggle_terrain_colours();

// Shows the profile from home to the cursor over the DEM full screen until a key; the
// next pass draws the map again, or says why there is no profile.
void profile_to_cursor();
