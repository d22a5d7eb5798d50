// SPDX-License-Identifier: GPL-3.0-or-later
// Reading TopoJSON arcs: shared arcs are the borders between geometries, the others
// their outline.
#include <gtest/gtest.h>

#include <fstream>

#include "layers.h"
#include "topojson.h"
#include "scratch_dir.h"

namespace {

// Three squares side by side, A | B | C, each 1 degree, from 73 W to 70 W at 42-43 N,
// quantized in units of 0.5 degree from (-73, 42), positions as deltas. Arc 0 is the
// A-B border and arc 1 the B-C border (both shared); arc 2 is A's outline, 3 and 4 B's
// bottom and top, 5 C's outline. The "states" object makes A and B one state and C
// another, so only the B-C border is a state border.
const char* const fixture = R"({
  "type": "Topology",
  "transform": {"scale": [0.5, 0.5], "translate": [-73, 42]},
  "objects": {
    "counties": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "arcs": [[2, 0]]},
      {"type": "Polygon", "arcs": [[-1, 3, -2, 4]]},
      {"type": "Polygon", "arcs": [[1, 5]]}]},
    "states": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "arcs": [[2, 3, -2, 4]]},
      {"type": "Polygon", "arcs": [[1, 5]]}]}
  },
  "arcs": [
    [[2, 0], [0, 2]],
    [[4, 2], [0, -2]],
    [[2, 2], [-2, 0], [0, -2], [2, 0]],
    [[2, 0], [2, 0]],
    [[4, 2], [-2, 0]],
    [[4, 0], [2, 0], [0, 2], [-2, 0]]
  ]
})";

std::string fixture_path() {
    std::string path = test_dir() + "three.json";
    std::ofstream(path) << fixture;
    return path;
}

}  // namespace

TEST(read_topojson, shared_arcs_are_the_borders_between_geometries) {
    std::vector<degree_line> lines;
    std::string error;
    ASSERT_TRUE(read_topojson(fixture_path(), {"counties"}, arc_choice::shared, "", lines, error)) << error;
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0][0].lon, -72);  // 2 units east of -73
    EXPECT_DOUBLE_EQ(lines[0][0].lat, 42);
    EXPECT_DOUBLE_EQ(lines[0][1].lat, 43);
    EXPECT_DOUBLE_EQ(lines[1][0].lon, -71);
    EXPECT_DOUBLE_EQ(lines[1][0].lat, 43);
    EXPECT_DOUBLE_EQ(lines[1][1].lat, 42);
}

TEST(read_topojson, leaves_out_what_the_excepted_object_shares) {
    std::vector<degree_line> lines;
    std::string error;
    ASSERT_TRUE(read_topojson(fixture_path(), {"counties"}, arc_choice::shared, "states", lines, error)) << error;
    ASSERT_EQ(lines.size(), 1u);  // the A-B border is a county line, the B-C border a state line
    EXPECT_DOUBLE_EQ(lines[0][0].lon, -72);
    lines.clear();
    ASSERT_TRUE(read_topojson(fixture_path(), {"states"}, arc_choice::shared, "", lines, error)) << error;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0][0].lon, -71);
}

TEST(read_topojson, outline_arcs_are_those_of_one_geometry) {
    std::vector<degree_line> lines;
    std::string error;
    ASSERT_TRUE(read_topojson(fixture_path(), {"land", "counties"}, arc_choice::outline, "", lines, error)) << error;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 4u);
    EXPECT_DOUBLE_EQ(lines[0][3].lon, -72);  // -73 + (2 - 2 + 0 + 2) * 0.5
    EXPECT_DOUBLE_EQ(lines[0][3].lat, 42);
}

TEST(read_topojson, asks_which_object_when_it_cannot_tell) {
    std::vector<degree_line> lines;
    std::string error;
    EXPECT_FALSE(read_topojson(fixture_path(), {"countries"}, arc_choice::shared, "", lines, error));
    EXPECT_NE(error.find("holds the objects counties, states"), std::string::npos) << error;
    std::string broken = test_dir() + "broken.json";
    std::ofstream(broken) << "{\"type\": \"Topology\", \"objects\": {\"a\": {\"arcs\": [[7]]}}, \"arcs\": []}";
    EXPECT_FALSE(read_topojson(broken, {"a"}, arc_choice::outline, "", lines, error));
    EXPECT_NE(error.find("names arc 7"), std::string::npos) << error;
    // A transform without its translation (or its scale) is an error of the file.
    for (const char* transform : {"{\"scale\": [0.5, 0.5]}", "{\"translate\": [1, 2]}", "{\"scale\": [0.5]}"}) {
        SCOPED_TRACE(transform);
        std::ofstream(broken) << "{\"type\": \"Topology\", \"transform\": " << transform
                              << ", \"objects\": {\"a\": {\"arcs\": [[0]]}}, \"arcs\": [[[1, 2], [3, 4]]]}";
        lines.clear();
        EXPECT_FALSE(read_topojson(broken, {"a"}, arc_choice::outline, "", lines, error));
        EXPECT_NE(error.find("cannot read the TopoJSON file"), std::string::npos) << error;
        EXPECT_TRUE(lines.empty());
    }
}

TEST(read_layer, takes_the_object_after_a_hash_and_joins_the_arcs) {
    map_frame frame = make_frame(42.5, -71.5, 200, 100);
    layer_request request{"coast", fixture_path() + "#states", 11, 0, 0};
    layer_lines layer;
    std::string error;
    ASSERT_TRUE(read_layer(request, frame, 0, layer, error)) << error;
    // The outline of the two states is arcs 2, 3, 5 and 4, which meet end to end.
    ASSERT_EQ(layer.lines.size(), 1u);
    EXPECT_EQ(layer.lines[0].size(), 9u);
    request.name = "rivers";
    EXPECT_FALSE(read_layer(request, frame, 0, layer, error));
    EXPECT_NE(error.find("rivers come from a GSHHG river file"), std::string::npos) << error;
}
