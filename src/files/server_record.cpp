#include "files/server_record.h"

#include <cctype>
#include <cstring>

#include "core/text.h"

namespace {

bool leading_sw(const char* kind) {
    return tolower(static_cast<unsigned char>(kind[0])) == 's' && tolower(static_cast<unsigned char>(kind[1])) == 'w';
}

}  // namespace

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

char usage_letter(const char* kind, bool strict_switch) {
    if (contains(kind, "YCCC")) return 'Y';
    if (contains(kind, "node")) return 'N';
    bool named = contains(kind, "ampr") || contains(kind, "switch");
    bool switch_like = strict_switch ? named && leading_sw(kind) : named || leading_sw(kind);
    return switch_like ? 'S' : 'B';
}
