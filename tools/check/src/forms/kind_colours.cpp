// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/kind_colours.h"

#include "files/server_record.h"

// Order decides between kinds: kind_colour_of returns the first row whose mark is set, so a record
// with kind_bbs and kind_node gets row 0. The markless row must stay last.
const kind_colour kind_colours[kind_colour_count] = {
    {kind_bbs, "BBS", 0xF59E0B, "BBS"},
    {kind_node, "node", 0x3B82F6, "node"},
    {kind_switch, "switch", 0xA855F7, "switch"},
    {kind_yccc, "YCCC", 0xEC4899, "YCCC cluster"},
    {kind_lighthouse, "lighthouse", 0xFEF08A, "lighthouse"},
    {0, "other", 0x14B8A6, "other"},
};

size_t kind_colour_of(unsigned marks) {
    for (size_t k = 0; k + 1 < kind_colour_count; ++k)
        if (marks & kind_colours[k].mark) return k;
    return kind_colour_count - 1;
}
