// SPDX-License-Identifier: GPL-3.0-or-later
// Joining, clipping and simplifying polylines, and the point budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "lines.h"
#include "simplify.h"

namespace {

degree_line dl(std::initializer_list<degree_point> points) { return degree_line(points); }

pixel_line zigzag(double x0, double y0, int points, double step, double wiggle) {
    pixel_line line;
    for (int i = 0; i < points; ++i) line.push_back({x0 + i * step, y0 + (i % 2 ? wiggle : 0) + i * 0.37});
    return line;
}

}  // namespace

TEST(stitch, joins_pieces_end_to_end_reversing_where_needed) {
    std::vector<degree_line> pieces = {
        dl({{1, 1}, {2, 1}}),
        dl({{3, 2}, {2, 1}}),          // runs the other way
        dl({{3, 2}, {4, 2}, {5, 3}}),
        dl({{9, 9}, {9, 8}}),          // apart from the others
        dl({{0, 0}, {1, 0}, {0, 0}}),  // closed already
    };
    std::vector<degree_line> joined = stitch_lines(pieces);
    ASSERT_EQ(joined.size(), 3u);
    const degree_line& chain = joined[0];
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_EQ(chain.front().lon, 1);
    EXPECT_EQ(chain[2].lon, 3);
    EXPECT_EQ(chain.back().lon, 5);
    EXPECT_EQ(joined[1].size(), 2u);
    EXPECT_EQ(joined[2].size(), 3u);
}

TEST(clip, cuts_segments_at_the_box_edge) {
    pixel_box box{0, 0, 10, 10};
    // In from the left, out at the right, back in from the right and out at the top.
    pixel_line line = {{-5, 5}, {5, 5}, {15, 5}, {15, 2}, {5, 2}, {5, -10}};
    std::vector<pixel_line> pieces = clip_line(line, box);
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[0].size(), 3u);
    EXPECT_DOUBLE_EQ(pieces[0][0].x, 0);
    EXPECT_DOUBLE_EQ(pieces[0][1].x, 5);
    EXPECT_DOUBLE_EQ(pieces[0][2].x, 10);
    ASSERT_EQ(pieces[1].size(), 3u);
    EXPECT_DOUBLE_EQ(pieces[1][0].x, 10);
    EXPECT_DOUBLE_EQ(pieces[1][2].y, 0);
    EXPECT_TRUE(clip_line({{20, 20}, {30, 30}}, box).empty());
}

TEST(clip, a_ring_that_leaves_the_box_comes_back_as_one_piece_through_its_start) {
    pixel_box box{0, 0, 10, 10};
    pixel_line ring = {{5, 5}, {15, 5}, {15, 8}, {5, 8}, {5, 5}};
    std::vector<pixel_line> pieces = clip_line(ring, box);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].size(), 4u);  // (10,8) (5,8) (5,5) (10,5): from the edge, through the start, to the edge
    EXPECT_DOUBLE_EQ(pieces[0].front().x, 10);
    EXPECT_DOUBLE_EQ(pieces[0].front().y, 8);
    EXPECT_DOUBLE_EQ(pieces[0][2].y, 5);
    EXPECT_DOUBLE_EQ(pieces[0].back().x, 10);
}

double distance_to_line(const pixel_point& p, const pixel_line& line) {
    double best = 1e300;
    for (size_t i = 1; i < line.size(); ++i) {
        double dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
        double t = std::clamp(((p.x - line[i - 1].x) * dx + (p.y - line[i - 1].y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(line[i - 1].x + t * dx - p.x, line[i - 1].y + t * dy - p.y));
    }
    return best;
}

TEST(douglas_peucker, keeps_every_point_within_the_tolerance_with_fewer_points) {
    pixel_line line = zigzag(0, 0, 200, 1, 3);
    line[100].y += 40;  // a spike
    for (double tolerance : {0.5, 4.0, 20.0}) {
        SCOPED_TRACE(tolerance);
        pixel_line kept = douglas_peucker(line, tolerance);
        if (tolerance > 3) {
            EXPECT_LT(kept.size(), line.size() / 4);
        }
        for (const pixel_point& p : line) EXPECT_LE(distance_to_line(p, kept), tolerance + 1e-9);
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const pixel_point& p) { return p.y == line[100].y; }));
    }
    EXPECT_EQ(douglas_peucker(line, 1000).size(), 2u);
    EXPECT_EQ(douglas_peucker(line, 0.01).size(), line.size());
}

TEST(douglas_peucker, a_closed_ring_stays_a_ring) {
    pixel_line square = {{0, 0}, {10, 0.1}, {10, 10}, {0, 10}, {0, 0}};
    pixel_line kept = douglas_peucker(square, 1);
    ASSERT_GE(kept.size(), 4u);
    EXPECT_DOUBLE_EQ(kept.front().x, kept.back().x);
    EXPECT_DOUBLE_EQ(kept.front().y, kept.back().y);
}

TEST(simplify_lines, rounds_to_whole_pixels_and_drops_repeats_and_specks) {
    std::vector<pixel_line> lines = {{{0.2, 0.2}, {0.4, 0.3}, {3.6, 0.4}}, {{7.1, 7.1}, {6.9, 6.8}}};
    std::vector<map_line> out = simplify_lines(lines, 0);
    ASSERT_EQ(out.size(), 1u);  // the second line rounds to a single pixel
    ASSERT_EQ(out[0].size(), 2u);
    EXPECT_EQ(out[0][1].x, 4);
    EXPECT_EQ(out[0][1].y, 0);
}

TEST(fit_to_budget, holds_the_budget_and_spreads_it_by_weight) {
    layer_lines coast{"coast", 11, 4, {}};
    layer_lines rivers{"rivers", 9, 2, {}};
    layer_lines states{"states", 14, 2, {{{0, 0}, {50, 0}, {100, 3}}}};  // needs 3 points
    for (int k = 0; k < 20; ++k) coast.lines.push_back(zigzag(0, 40.0 * k, 400, 2, 6));
    for (int k = 0; k < 10; ++k) rivers.lines.push_back(zigzag(1000, 60.0 * k, 300, 3, 4));
    for (size_t budget : {4000, 1500, 200}) {
        SCOPED_TRACE(budget);
        std::vector<layer_result> fitted = fit_to_budget({coast, rivers, states}, budget);
        ASSERT_EQ(fitted.size(), 3u);
        size_t total = fitted[0].points + fitted[1].points + fitted[2].points;
        EXPECT_LE(total, budget);
        EXPECT_GT(total, budget * 8 / 10);  // the budget is used, not wasted
        EXPECT_EQ(fitted[2].points, 3u);    // a layer that needs little keeps it all
        double coast_per_river = double(fitted[0].points) / fitted[1].points;
        EXPECT_NEAR(coast_per_river, 2.0, 0.5);
        for (const layer_result& layer : fitted) EXPECT_EQ(layer.points, count_points(layer.lines));
    }
}

TEST(fit_to_budget, keeps_the_longest_lines_when_even_two_points_a_line_are_too_many) {
    layer_lines specks{"coast", 11, 1, {}};
    for (int k = 0; k < 50; ++k) specks.lines.push_back({{0, 10.0 * k}, {5.0 + k, 10.0 * k}});
    std::vector<layer_result> fitted = fit_to_budget({specks}, 20);
    ASSERT_EQ(fitted[0].lines.size(), 10u);
    EXPECT_EQ(fitted[0].points, 20u);
    for (const map_line& line : fitted[0].lines) EXPECT_GE(line[1].x - line[0].x, 45);
}
