// SPDX-License-Identifier: GPL-3.0-or-later
// The shaded relief over synthetic DEMs: planes whose shade is known in closed form
// (the cosine between the normal of the ground, its heights exaggerated, and the light
// from the north-west, 45 degrees up, as GDAL's hillshade scales it: 1 + 254 cos), on
// the DEM's cells and on pixels finer than them; and ground the DEM lacks.
#include <gtest/gtest.h>

#include <cmath>

#include "dem_fixture.h"
#include "radio/relief.h"
#include "radio/units.h"

namespace {

const double metres_per_degree = earth_radius_m * M_PI / 180;

// A plane over 0.02 degree each way around the equator at 10 E, rising east by
// east_slope metres a metre and north by north_slope.
synthetic_dem plane(double east_slope, double north_slope) {
    return {10.0, 0.01, 0.0005, 40, 40, [=](int c, int r) {
                return 3000 + metres_per_degree * 0.0005 * (east_slope * c - north_slope * r);
            }};
}

// The light's direction (east, north, up) and the plane's upward normal.
double closed_form_shade(double east_slope, double north_slope) {
    east_slope *= relief_exaggeration, north_slope *= relief_exaggeration;
    double light[3] = {-0.5, 0.5, std::sqrt(0.5)};
    double length = std::sqrt(1 + east_slope * east_slope + north_slope * north_slope);
    double cosine = (-east_slope * light[0] - north_slope * light[1] + light[2]) / length;
    return 1 + 254 * std::max(0.0, cosine);
}

}  // namespace

TEST(Relief, PlanesTakeTheShadeOfTheirSlope) {
    struct {
        double east, north;
    } cases[] = {{0, 0}, {0.2, 0}, {-0.2, 0}, {0, 0.2}, {0, -0.2}, {0.06, -0.04}, {-0.1, 0.1}, {0.02, 0.01}};
    int n = 0;
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.east) + " east, " + std::to_string(c.north) + " north");
        dem_set dem;
        std::string error;
        ASSERT_TRUE(open_dem({write_dem("plane" + std::to_string(n++) + ".tif", plane(c.east, c.north))}, dem, error)) << error;
        double expected = closed_form_shade(c.east, c.north);
        // the middle of the plane, away from its edges, in pixels of half its cells
        // (shaded on the cells) and of its cells (shaded on the pixels)
        for (double step : {0.00025, 0.0005}) {
            int w = static_cast<int>(std::lround(0.01 / step)), h = w / 2;
            relief_frame frame{0.005, -10.005, step, w, h};
            std::vector<uint8_t> shade;
            ASSERT_TRUE(shade_relief(dem, frame, shade, error)) << error;
            ASSERT_EQ(shade.size(), static_cast<size_t>(w * h));
            // the frame's outer pixels are shaded from the pixels inside alone, and differ
            for (int y = 1; y < h - 1; ++y)
                for (int x = 1; x < w - 1; ++x) ASSERT_NEAR(shade[y * w + x], expected, 1.5) << step << ": " << x << "," << y;
        }
    }
}

TEST(Relief, GroundTheDemLacksIsBlack) {
    // The frame runs from the plane's middle 0.02 degree east, past its east edge at
    // 10.02 E: the pixels beyond it have no ground (0); those on it are shaded (never 0),
    // up to the edge.
    dem_set dem;
    std::string error;
    ASSERT_TRUE(open_dem({write_dem("level.tif", plane(0, 0))}, dem, error)) << error;
    relief_frame frame{0.005, -10.01, 0.0005, 40, 10};
    std::vector<uint8_t> shade;
    ASSERT_TRUE(shade_relief(dem, frame, shade, error)) << error;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t s = shade[static_cast<size_t>(y) * 40 + x];
            if (x >= 1 && x < 19 && y >= 1 && y < 9) {
                EXPECT_NEAR(s, closed_form_shade(0, 0), 1.5) << x << "," << y;
            } else if (x >= 21) {
                EXPECT_EQ(s, 0) << x << "," << y;
            }
        }
}
