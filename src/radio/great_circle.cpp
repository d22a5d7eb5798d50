// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/great_circle.h"

#include <algorithm>
#include <cmath>

#include "radio/units.h"

namespace {

const double radians = M_PI / 180;

struct unit_vector {
    double x, y, z;
};

unit_vector vector_of(lat_lon p) {
    double lat = p.lat * radians, lon = -p.lon * radians;
    return {cos(lat) * cos(lon), cos(lat) * sin(lon), sin(lat)};
}

// Spherical interpolation between the unit vectors of two positions.
struct arc {
    unit_vector u, v;
    double angle;
    lat_lon at(double t) const {
        double wa = 1 - t, wb = t;
        if (angle > 1e-12) {
            wa = sin((1 - t) * angle) / sin(angle);
            wb = sin(t * angle) / sin(angle);
        }
        double x = wa * u.x + wb * v.x, y = wa * u.y + wb * v.y, z = wa * u.z + wb * v.z;
        return {atan2(z, std::hypot(x, y)) / radians, -atan2(y, x) / radians};
    }
};

arc arc_of(lat_lon a, lat_lon b) {
    unit_vector u = vector_of(a), v = vector_of(b);
    return {u, v, acos(std::clamp(u.x * v.x + u.y * v.y + u.z * v.z, -1.0, 1.0))};
}

}  // namespace

lat_lon great_circle_point(lat_lon a, lat_lon b, double t) { return arc_of(a, b).at(t); }

std::vector<lat_lon> great_circle_points(lat_lon a, lat_lon b, size_t steps) {
    // Every 16th point on the circle itself, and those between on the straight line
    // in degrees between them: a path of 3" steps strays from the circle by under
    // 0.1 m so (its chords are 1.5 km), at an eighth of the cost. Near the poles, or
    // where the longitude turns fast, every point is on the circle.
    const size_t knot = 16;
    arc path = arc_of(a, b);
    std::vector<lat_lon> points(steps + 1);
    for (size_t i = 0; i <= steps; i += knot) points[i] = path.at(static_cast<double>(i) / steps);
    points[steps] = path.at(1);
    for (size_t first = 0; first < steps; first += knot) {
        size_t last = std::min(first + knot, steps);
        lat_lon p = points[first], q = points[last];
        double d_lon = std::remainder(q.lon - p.lon, 360.0);
        bool straight = std::fabs(d_lon) < 0.5 && std::fabs(p.lat) < 89 && std::fabs(q.lat) < 89;
        for (size_t i = first + 1; i < last; ++i) {
            if (!straight) {
                points[i] = path.at(static_cast<double>(i) / steps);
                continue;
            }
            double f = static_cast<double>(i - first) / (last - first);
            double lon = p.lon + f * d_lon;
            points[i] = {p.lat + f * (q.lat - p.lat), lon > 180 ? lon - 360 : lon < -180 ? lon + 360 : lon};
        }
    }
    return points;
}

lat_lon beside_great_circle(lat_lon a, lat_lon b, double t, double across_m) {
    arc path = arc_of(a, b);
    lat_lon on = path.at(t);
    unit_vector m = vector_of(on), u = path.u, v = path.v;
    // the pole of the great circle: u x v, made a unit
    unit_vector pole{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    double length = std::sqrt(pole.x * pole.x + pole.y * pole.y + pole.z * pole.z);
    if (!(length > 0)) return on;
    double angle = across_m / earth_radius_m, c = cos(angle), s = sin(angle) / length;
    double x = c * m.x + s * pole.x, y = c * m.y + s * pole.y, z = c * m.z + s * pole.z;
    return {atan2(z, std::hypot(x, y)) / radians, -atan2(y, x) / radians};
}

size_t path_steps(double length_m, double step_m) {
    // A length that is no number (a position that is none) gives the fewest steps; the
    // callers' steps of 1" or more keep any path on the Earth far below the cap.
    double steps = std::ceil(length_m / step_m);
    return !(steps >= 2) ? 2 : static_cast<size_t>(std::min(steps, 1e9));
}
