// The link plot of the LAN modes: lines between linked servers, and lplot.lst.
#pragma once

// Writes this pass's link_lines to the start of link_file with the end marker behind
// them, joins every two of those records whose link lists share an entry by a line in
// the entry's colour, and writes the report lplot.lst. The drawing colour is left at that of the last link.
void plot_links();

// The colour of a link entry: 9 to 15 for one that begins with a letter, else 1 to 7
// from its leading number.
int link_colour(const char* entry);
