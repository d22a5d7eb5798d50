// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/font.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "draw/cp437.h"

namespace {

const char* const font_path = "/usr/share/consolefonts/default8x16.psf.gz";

std::vector<uint8_t> read_gz(const char* path) {
    std::vector<uint8_t> data;
    gzFile f = gzopen(path, "rb");
    if (!f) return data;
    uint8_t chunk[8192];
    int n;
    while ((n = gzread(f, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
    gzclose(f);
    return data;
}

uint32_t read_le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Decodes one UTF-8 sequence at p (below end); advances p.
uint32_t next_utf8(const uint8_t*& p, const uint8_t* end) {
    uint32_t c = *p++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= 0x3F >> extra;
    while (extra-- > 0 && p < end) c = (c << 6) | (*p++ & 0x3F);
    return c;
}

}  // namespace

bool load_font(draw_font& font, char* reason, int reason_size) {
    std::vector<uint8_t> data = read_gz(font_path);
    const uint8_t* bitmaps = nullptr;
    uint32_t count = 0, glyph_bytes = 0;
    // glyph_of[u] for the code points the file lists, filled from its Unicode table
    std::vector<std::pair<uint32_t, uint32_t>> unicode_map;

    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {  // PSF1
        uint8_t mode = data[2];
        glyph_bytes = data[3];
        count = (mode & 0x01) ? 512 : 256;
        bitmaps = data.data() + 4;
        size_t table = 4 + static_cast<size_t>(count) * glyph_bytes;
        if (glyph_bytes != 16 || data.size() < table) bitmaps = nullptr;
        if (bitmaps && (mode & 0x06)) {
            uint32_t glyph = 0;
            bool in_sequence = false;
            for (size_t i = table; i + 1 < data.size() && glyph < count; i += 2) {
                uint32_t u = data[i] | (data[i + 1] << 8);
                if (u == 0xFFFF) {
                    ++glyph;
                    in_sequence = false;
                } else if (u == 0xFFFE) {
                    in_sequence = true;
                } else if (!in_sequence) {
                    unicode_map.emplace_back(u, glyph);
                }
            }
        }
    } else if (data.size() >= 32 && read_le32(data.data()) == 0x864AB572) {  // PSF2
        uint32_t header = read_le32(&data[8]), flags = read_le32(&data[12]);
        count = read_le32(&data[16]);
        glyph_bytes = read_le32(&data[20]);
        uint32_t height = read_le32(&data[24]), width = read_le32(&data[28]);
        size_t table = header + static_cast<size_t>(count) * glyph_bytes;
        if (width == 8 && height == 16 && glyph_bytes == 16 && count >= 256 && data.size() >= table)
            bitmaps = data.data() + header;
        if (bitmaps && (flags & 1)) {
            uint32_t glyph = 0;
            bool in_sequence = false;
            const uint8_t* p = data.data() + table;
            const uint8_t* end = data.data() + data.size();
            while (p < end && glyph < count) {
                if (*p == 0xFF) {
                    ++glyph;
                    in_sequence = false;
                    ++p;
                } else if (*p == 0xFE) {
                    in_sequence = true;
                    ++p;
                } else {
                    uint32_t u = next_utf8(p, end);
                    if (!in_sequence) unicode_map.emplace_back(u, glyph);
                }
            }
        }
    }
    if (!bitmaps || count < 256) {
        snprintf(reason, reason_size, "cannot read the 8 x 16 PC font %s", font_path);
        return false;
    }
    // Each code page 437 byte takes the glyph the font lists for its character;
    // a font without a Unicode table is taken to be in code page 437 order.
    for (int b = 0; b < 256; ++b) {
        uint32_t glyph = static_cast<uint32_t>(b);
        uint32_t u = cp437_to_unicode(static_cast<uint8_t>(b));
        for (const auto& [code, index] : unicode_map) {
            if (code == u && b != 0) {
                glyph = index;
                break;
            }
        }
        memcpy(font.glyphs[b], bitmaps + static_cast<size_t>(glyph) * glyph_bytes, 16);
    }
    return true;
}
