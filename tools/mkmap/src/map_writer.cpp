// SPDX-License-Identifier: GPL-3.0-or-later
#include "map_writer.h"

#include <cstdio>

#include "platform/files.h"

namespace {

const size_t line_limit = 79;  // characters of a map line the program reads

std::string format(const char* f, double v) {
    char text[64];
    snprintf(text, sizeof text, f, v);
    return text;
}

std::string point_line(map_point p) {
    if (p.x == 0 && p.y <= 0) p.x = 1;
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string colour_line(int colour) { return std::to_string(colour) + " ,"; }

// Coordinates in the place lines: four decimals place a name to within 11 metres.
std::string place_line(const place& p) {
    return p.name + "," + format("%.4f", p.lat) + "," + format("%.4f", -p.lon) + "," + std::to_string(p.size);
}

}  // namespace

std::vector<std::string> map_file_lines(const map_frame& frame, const std::string& heading,
                                        const std::vector<layer_result>& layers, const std::vector<place>& places) {
    std::vector<std::string> lines = {
        format("%.6f", reference_lat(frame)),
        format("%.6f", reference_lon_west(frame)),
        std::to_string(frame.scale),
        format("%.4f", frame.centre_lat),
        format("%.4f", -frame.centre_lon),
        std::to_string(frame.radius_miles),
        "0",
        heading.substr(0, line_limit),
    };
    bool first = true;
    for (const layer_result& layer : layers) {
        for (const map_line& polyline : layer.lines) {
            lines.push_back("0,0");
            lines.push_back(colour_line(layer.colour));
            for (const map_point& p : polyline) lines.push_back(point_line(p));
            first = false;
        }
    }
    if (first) {  // no polyline: the colour line of the first one still has to be there
        lines.push_back("0,0");
        lines.push_back(colour_line(15));
    }
    lines.push_back("0,-1");
    lines.push_back("places");
    for (const place& p : places) lines.push_back(place_line(p).substr(0, line_limit));
    return lines;
}

bool write_lines(const std::string& path, const std::vector<std::string>& lines, std::string& error) {
    std::string content;
    for (const std::string& line : lines) content += line + '\n';
    if (int failed = replace_file_content(path.c_str(), content)) {
        error = "cannot write " + path + ": " + file_error_text(failed);
        return false;
    }
    return true;
}
