// SPDX-License-Identifier: GPL-3.0-or-later
// The position query: the servers in the cursor's grid square.
#pragma once

// Lists under the status row every server whose location names cursor_grid, or whose
// degrees-and-minutes position on a 2-metre channel falls in it, after blanking the
// previous list. Upper-cases the location fields and cursor_grid as it compares them.
void position_query();
