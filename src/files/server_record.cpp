// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/server_record.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "core/number_text.h"
#include "core/text.h"

void split_server_fields(const char* line, server_fields& out) {
    out.count = 0;
    const char* p = line;
    for (;;) {
        while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        int n = 0;
        char piece[server_field_piece + 1];
        while (n < server_field_piece && p[n] && !isspace(static_cast<unsigned char>(p[n]))) {
            piece[n] = p[n];
            ++n;
        }
        piece[n] = '\0';
        p += n;
        if (out.count < 4) copy_text(out.field[out.count], piece);
        ++out.count;
    }
}

record_fault server_record_fault(const server_fields& fields) {
    if (fields.count != 4) return record_not_four_fields;
    for (const auto& field : fields.field)
        if (strlen(field) > static_cast<size_t>(server_field_length)) return record_long_field;
    const char* location = fields.field[3];
    if (contains(location, "[") && strlen(location) < 8) return record_short_grid;
    if (contains(location, "<") && (!contains(location, ">") || !contains(location, "/"))) return record_bad_lat_lon;
    return record_sound;
}

record_fault_texts fault_texts(record_fault fault, const server_fields& fields) {
    switch (fault) {
        case record_long_field:
            return {"%s holds a field longer than 34 characters", "fields of at most 34 characters", "long_field",
                    "a field is longer than 34 characters"};
        case record_short_grid:
            return {"%s GS does not contain 8 characters", "a grid square of 8 characters: [FN42li]", "bad_location",
                    "a \"[\" location of fewer than 8 characters"};
        case record_bad_lat_lon:
            return {"%s lat/lon format is incorrect", "degrees and minutes: <4221.5/07105.5>", "bad_location",
                    "a \"<\" location without \">\" or \"/\""};
        case record_sound:
        case record_not_four_fields:
            break;
    }
    return {"%s does not contain 4 segments",
            fields.count == 0 ? "a record, not an empty line" : "4 fields; a place name cannot hold a blank", "fields",
            "the record has %d fields, not 4 (channel, kind and alias, place, location)"};
}

bool leading_sw(const char* kind) {
    return tolower(static_cast<unsigned char>(kind[0])) == 's' && tolower(static_cast<unsigned char>(kind[1])) == 'w';
}

unsigned kind_marks(const char* kind) {
    unsigned marks = 0;
    if (contains(kind, "node")) marks |= kind_node;
    if (contains(kind, "~")) marks |= kind_switch;
    if (contains(kind, "YCCC")) marks |= kind_yccc;
    if (contains(kind, "LH")) marks |= kind_lighthouse;
    if (!marks && !contains(kind, "ampr") && !leading_sw(kind)) marks |= kind_bbs;
    return marks;
}

char usage_letter(const char* kind, bool strict_switch) {
    if (contains(kind, "YCCC")) return 'Y';
    if (contains(kind, "node")) return 'N';
    bool named = contains(kind, "ampr") || contains(kind, "switch");
    bool switch_like = strict_switch ? named && leading_sw(kind) : named || leading_sw(kind);
    return switch_like ? 'S' : 'B';
}

int antenna_height(const char* server_line) {
    const char* brace = strchr(server_line, '{');
    if (!brace) return default_antenna_ft;
    const char* slash = strchr(brace, '/');
    if (!slash) return default_antenna_ft;
    return leading_int16(slash + 1);
}

double radio_horizon(int height_ft) { return height_ft > 0 ? std::sqrt(2.0 * height_ft) : 0; }
