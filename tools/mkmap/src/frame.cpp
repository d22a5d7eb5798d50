// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame.h"

#include <algorithm>
#include <cmath>

namespace {
const double pi = 3.14159265358979323846;
}

double radius_lat_degrees(double, int radius_miles) { return radius_miles / miles_per_degree; }

double radius_lon_degrees(double centre_lat, int radius_miles) {
    double c = std::cos(centre_lat * pi / 180);
    return std::min(180.0, radius_miles / (miles_per_degree * std::max(c, 0.01)));
}

int fit_scale(double centre_lat, int radius_miles, int width, int height) {
    double by_height = height / (2 * radius_lat_degrees(centre_lat, radius_miles));
    double by_width = width / (2 * radius_lon_degrees(centre_lat, radius_miles));
    return std::max(1, static_cast<int>(std::min(by_height, by_width)));
}

map_frame make_frame(double centre_lat, double centre_lon, int radius_miles, int scale) {
    map_frame frame;
    frame.centre_lat = centre_lat;
    frame.centre_lon = centre_lon;
    frame.radius_miles = radius_miles;
    frame.scale = scale;
    double half_w = radius_lon_degrees(centre_lat, radius_miles) * scale;
    double half_h = radius_lat_degrees(centre_lat, radius_miles) * scale;
    frame.box = {frame.centre_x - half_w, frame.centre_y - half_h, frame.centre_x + half_w, frame.centre_y + half_h};
    return frame;
}

double reference_lat(const map_frame& frame) { return frame.centre_lat + frame.centre_y / frame.scale; }

double reference_lon_west(const map_frame& frame) { return -frame.centre_lon + frame.centre_x / frame.scale; }

double lon_offset(const map_frame& frame, double lon) { return std::remainder(lon - frame.centre_lon, 360.0); }

pixel_point to_pixels(const map_frame& frame, const degree_point& p) {
    return {frame.centre_x + lon_offset(frame, p.lon) * frame.scale, frame.centre_y + (frame.centre_lat - p.lat) * frame.scale};
}

void degree_box(const map_frame& frame, double& west, double& south, double& east, double& north) {
    west = frame.centre_lon + (frame.box.left - frame.centre_x) / frame.scale;
    east = frame.centre_lon + (frame.box.right - frame.centre_x) / frame.scale;
    north = frame.centre_lat - (frame.box.top - frame.centre_y) / frame.scale;
    south = frame.centre_lat - (frame.box.bottom - frame.centre_y) / frame.scale;
}

std::vector<pixel_line> project_and_clip(const map_frame& frame, const std::vector<degree_line>& lines) {
    std::vector<pixel_line> out;
    double half_globe = 180.0 * frame.scale;
    for (const degree_line& line : lines) {
        pixel_line run;
        auto flush = [&]() {
            if (run.size() >= 2)
                for (pixel_line& piece : clip_line(run, frame.box)) out.push_back(std::move(piece));
            run.clear();
        };
        for (const degree_point& p : line) {
            pixel_point q = to_pixels(frame, p);
            if (!run.empty() && std::fabs(q.x - run.back().x) > half_globe) flush();
            run.push_back(q);
        }
        flush();
    }
    return out;
}
