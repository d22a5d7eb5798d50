#include "platform/screen_texts.h"

#include <string>

#include "platform/cp437.h"

namespace {

// Enough for every message the program writes; a screen full of place names beyond
// it keeps its start.
const size_t kept_limit = 8192;
std::string noted;

}  // namespace

void note_screen_text(const char* text) {
    std::string line;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n' || *p == '\r')
            line += '\n';
        else
            append_utf8(line, *p);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    if (line.empty() || noted.size() + line.size() >= kept_limit) return;
    noted += line + "\n";
}

void forget_screen_texts() { noted.clear(); }

void write_screen_texts(FILE* out) {
    fputs(noted.c_str(), out);
    fflush(out);
}
