// SPDX-License-Identifier: GPL-3.0-or-later
// A network page's record made by hand: servers around Fiji and Tonga on both sides of
// the date line, links with statuses the planner does not have yet, a map line across
// the date line, names that would end a script, texts in code page 437, and a coverage
// overlay (an RGBA PNG made here) whose box spans the date line. The page test and the
// browser's test share it.
#pragma once

#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/network_page.h"

// An RGBA PNG of width x height whose pixel (x, y) is rgba(x, y), as 0xRRGGBBAA.
inline std::string rgba_png(int width, int height, const std::function<uint32_t(int, int)>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(4u * width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t v = rgba(x, y);
            uint8_t* p = &pixels[4u * (y * width + x)];
            p[0] = v >> 24, p[1] = (v >> 16) & 255, p[2] = (v >> 8) & 255, p[3] = v & 255;
        }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

// The overlay's colour where it shows something: its left half, west of the date line.
constexpr uint32_t pacific_heard_rgb = 0x22C55E;

inline network_page pacific_page() {
    network_page page;
    page.title = "R\x82seau du Pacifique </script><b>bold</b>";  // 0x82: e acute
    page.map_name = "pacific.map";
    page.line_keys = {{"colour 11", 0x55FFFF, "colour 11, light cyan"}};
    // a coast from Viti Levu across the date line to 178.5 W
    page.lines = {{0, {{-17.0, 177.0}, {-16.6, 178.5}, {-16.3, 179.9}, {-16.4, -179.6}, {-16.9, -178.5}}}};
    page.places = {{"</script><script>document.title='taken'</script>", {-17.8, 177.4}, 100},
                   {"Nuku'alofa", {-21.14, -175.2}, 50}};
    page.place_size_scale = 0;
    page.server_keys = {{"BBS", 0xF59E0B, "BBS"}, {"node", 0x3B82F6, "node"}};
    page.link_keys = {{"works", 0x4ADE80, "works"}, {"weak", 0xFACC15, "weak"}, {"fails", 0xEF4444, "fails"}};
    page.servers = {
        {"SUVAnode", "node", "145.01", "Suva", "<1808.40/-17826.40>", 60, {-18.14, 178.44}, false, 1},
        {"LBSBBS", "BBS", "145.03", "Labasa", "[RH93ln]", 40, {-16.43, 179.36}, false, 0},
        {"TAVnode", "node", "145.01", "Taveuni \x82t\x82", "[AH03ae]~T1~", 100, {-16.8, -179.97}, false, 1},
        {"TONBBS", "BBS", "145.05", "Nuku'alofa", "[AG08nu]*", 30, {-21.14, -175.2}, true, 0},
        {"APIAnode", "node", "145.07", "Apia", "[AH36ea]", 80, {-13.83, -171.76}, false, 1},
    };
    page.links = {{"T1", 0, 2, 118.2, 0}, {"T2", 1, 2, 45.0, 1}, {"T3", 2, 3, 390.0, 2}, {"T4", 2, 4, 560.0, 2}};
    page_overlay heard;
    heard.label = "Coverage of SUVAnode";
    heard.north = -19.0;
    heard.south = -23.0;
    heard.west = 178.0;
    heard.east = -177.0;  // 183 E: the box spans the date line
    heard.keys = {{"heard", pacific_heard_rgb, "heard"}};
    heard.png = rgba_png(80, 40, [](int x, int) { return x < 40 ? pacific_heard_rgb << 8 | 0xFF : 0u; });
    page.coverage = heard;
    return page;
}
