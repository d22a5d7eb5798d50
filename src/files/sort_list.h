// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting the server list's records when the program ends after an addition.
#pragma once

// Puts the first 250 lines of the list's record part into the order of the shell's
// line sort, through the scratch files sort.one and sort.two, and leaves the leading
// comment lines and everything after those lines as they were, in the line end the
// list uses. The list is replaced whole, so an interruption leaves it either as it
// was or sorted; a sort that could not be done is reported on the console, and false
// is returned then.
bool sort_server_list();
