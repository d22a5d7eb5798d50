// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/snapshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "draw/cp437.h"
#include "draw/png.h"
#include "platform/files.h"
#include "platform/screen.h"

bool encode_screen_png(std::string& bytes) { return encode_png(screen, bytes); }

int write_screen_png(const std::string& path) {
    std::string bytes;
    if (!encode_screen_png(bytes)) return ENOMEM;
    return replace_file_content(path.c_str(), bytes);
}

void copy_screen_into(uint8_t* picture, int width, int height, int x, int y) {
    for (int row = 0; row < screen_height; ++row) {
        int to = y + row;
        if (to < 0 || to >= height) continue;
        int first = x < 0 ? -x : 0, last = std::min(screen_width, width - x);
        if (first < last)
            memcpy(picture + static_cast<size_t>(to) * width + x + first, &screen.pixels[row][first], last - first);
    }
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

std::vector<snapshot_failure> write_snapshot(const std::string& dir, const std::string& name) {
    std::string base = (dir.empty() ? std::string(".") : dir) + "/" + name;
    std::vector<snapshot_failure> failures;
    if (int error = write_screen_png(base + ".png")) failures.push_back({base + ".png", error});
    for (bool colours : {false, true}) {
        std::string path = base + (colours ? ".attr.txt" : ".txt");
        if (int error = replace_file_content(path.c_str(), screen_text(colours))) failures.push_back({path, error});
    }
    return failures;
}
