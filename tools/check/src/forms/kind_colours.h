// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the servers by kind in the forms that sit on other maps (the web
// page, the KML's placemarks): the first kind a record has, in the order kind_name
// names them, "other" for none.
#pragma once

#include <cstddef>
#include <cstdint>

struct kind_colour {
    unsigned mark;  // the kind's mark (files/server_record.h), 0 for other
    const char* word;
    uint32_t rgb;  // 0xRRGGBB
    const char* label;
};
constexpr size_t kind_colour_count = 6;
extern const kind_colour kind_colours[kind_colour_count];

// The index in kind_colours of a record's marks.
size_t kind_colour_of(unsigned marks);
