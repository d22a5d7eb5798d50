// SPDX-License-Identifier: GPL-3.0-or-later
// The link plot of the LAN modes: lines between linked servers, and lplot.lst.
#pragma once

#include <string_view>
#include <vector>

// A partner's entry counts with this many characters.
constexpr size_t link_entry_length = 15;

// Appends the link entries of a location word: those between its first "~" and the
// next one, split at commas, a trailing comma ending the list, an empty list (or a
// word without "~") holding one empty entry.
void split_link_entries(std::string_view word, std::vector<std::string_view>& entries);

// Whether entry t finds the partner entry n: n's first 15 characters equal t, or, for
// t of "R" and two more characters, begin with t. An entry longer than 15 finds none.
bool link_entry_finds(std::string_view t, std::string_view n);

// Makes link_file hold this pass's link_lines with the end marker behind them, joins
// every two of those records whose link lists share an entry by a line in the entry's
// colour, and writes the report lplot.lst. The drawing colour is left at that of the
// last link.
void plot_links();

// The colour of a link entry: 9 to 15 for one that begins with a letter, else 1 to 7
// from its leading number.
int link_colour(const char* entry);
