// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen_texts.h"

#include <string>

#include "draw/cp437.h"

namespace {

// Enough for every message the program writes; a screen full of place names beyond
// it keeps its start.
const size_t kept_limit = 8192;
std::string noted;

}  // namespace

void note_screen_text(const char* text) {
    // The line is made at the end of the noted texts, and taken back when it is
    // empty or does not fit.
    size_t start = noted.size();
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n' || *p == '\r')
            noted += '\n';
        else
            append_utf8(noted, *p);
    }
    size_t end = noted.size();
    while (end > start && (noted[end - 1] == '\n' || noted[end - 1] == ' ')) --end;
    if (end == start || end >= kept_limit) {
        noted.resize(start);
        return;
    }
    noted.resize(end);
    noted += '\n';
}

void forget_screen_texts() { noted.clear(); }

void write_screen_texts(FILE* out) {
    fputs(noted.c_str(), out);
    fflush(out);
}
