#include "platform/snapshot.h"

#include <cstdio>

#include "draw/cp437.h"
#include "draw/png.h"
#include "platform/screen.h"

bool write_screen_png(const std::string& path) {
    std::string png;
    if (!encode_png(screen, png)) return false;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool written = fwrite(png.data(), 1, png.size(), f) == png.size();
    return fclose(f) == 0 && written;
}

std::string screen_text(bool colours) {
    std::string out;
    for (int row = 0; row < screen_rows; ++row) {
        int end = screen_cols;
        auto blank = [&](int col) { return screen.cell_char[row][col] == 0 || screen.cell_char[row][col] == ' '; };
        while (end > 0 && blank(end - 1)) --end;
        for (int col = 0; col < end; ++col) {
            if (colours)
                out += blank(col) ? '.' : "0123456789abcdef"[screen.cell_colour[row][col] & 15];
            else
                append_utf8(out, screen.cell_char[row][col] ? screen.cell_char[row][col] : ' ');
        }
        out += '\n';
    }
    return out;
}

void write_snapshot(const std::string& dir, const std::string& name) {
    std::string base = (dir.empty() ? std::string(".") : dir) + "/" + name;
    write_screen_png(base + ".png");
    for (bool colours : {false, true}) {
        FILE* f = fopen((base + (colours ? ".attr.txt" : ".txt")).c_str(), "w");
        if (!f) continue;
        std::string text = screen_text(colours);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
}
