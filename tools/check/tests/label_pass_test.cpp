// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the planner's pictures kept apart: where a label stands when its place
// is free, where it goes when not, what is left out, and the picture's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "forms/label_pass.h"
#include "platform/screen.h"

namespace {

// The picture of 80 x 30 cells; view pixels from its centre, as the map draws.
picture_labels screen_labels() {
    state.screen_maxx = 639, state.screen_maxy = 479;
    return labels_for(30, 80);
}

// A server at screen pixel (px, py), its label where the program writes it: the cell
// right of the symbol, as write_label reckons it.
map_label server_at(const std::string& text, int px, int py) {
    int x = px - 319, y = py - 239;
    return {text, 14, y * 30 / 480 + 15, x * 80 / 640 + 40 + 2, x, y, true, 0};
}

// A place at screen pixel (px, py), its name above and left of its point.
map_label place_at(const std::string& text, int px, int py, double size) {
    int x = px - 319, y = py - 239;
    int n = static_cast<int>(text.size());
    return {text, 15, y * 30 / 480 + 15 - 1, x * 80 / 640 + 40 - n, x, y, false, size};
}

// The cells a placed label covers, as (row, col) from 0.
std::vector<std::pair<int, int>> cells_of(const placed_label& p) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < static_cast<int>(p.text.size()); ++i) cells.push_back({p.row, p.col + i});
    return cells;
}

bool overlap(const placed_label& a, const placed_label& b) {
    for (auto c : cells_of(a))
        for (auto d : cells_of(b))
            if (c == d) return true;
    return false;
}

}  // namespace

TEST(LabelPass, ALabelStandsWhereTheProgramPutsItWhenThatIsFree) {
    picture_labels labels = screen_labels();
    map_label s = server_at("LUX", 200, 100);
    add_map_label(labels, s);
    std::vector<placed_label> placed = place_labels(labels);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].text, "LUX");
    EXPECT_EQ(placed[0].row, s.row - 1);
    EXPECT_EQ(placed[0].col, s.col - 1);
    EXPECT_EQ(placed[0].colour, 14);
}

TEST(LabelPass, CrowdedLabelsMoveToAFreeSideOrAreLeftOut) {
    // Servers one cell apart on a row and a place's name over them: no two labels share
    // a cell, none covers a symbol, and a blank cell stays between two on one row.
    picture_labels labels = screen_labels();
    std::vector<map_label> servers;
    for (int i = 0; i < 6; ++i) servers.push_back(server_at("SRV" + std::to_string(i), 200 + 16 * i, 200));
    for (const map_label& s : servers) add_map_label(labels, s);
    add_map_label(labels, place_at("Diekirch", 230, 200, 16));
    std::vector<placed_label> placed = place_labels(labels);
    ASSERT_GE(placed.size(), 3u);
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(placed[i].text);
        for (size_t j = i + 1; j < placed.size(); ++j) {
            EXPECT_FALSE(overlap(placed[i], placed[j])) << placed[j].text;
            if (placed[i].row == placed[j].row) {
                int gap = placed[i].col < placed[j].col
                              ? placed[j].col - (placed[i].col + static_cast<int>(placed[i].text.size()))
                              : placed[i].col - (placed[j].col + static_cast<int>(placed[j].text.size()));
                EXPECT_GE(gap, 1) << placed[j].text;
            }
        }
        for (const map_label& s : servers) {
            int row = (s.y + 239) / 16, col = (s.x + 319) / 8;
            for (auto c : cells_of(placed[i])) EXPECT_FALSE(c == std::make_pair(row, col)) << "over a symbol";
        }
    }
    // Each label placed is whole, and what could not be placed is left out, not cut.
    for (const placed_label& p : placed) EXPECT_TRUE(p.text == "Diekirch" || p.text.rfind("SRV", 0) == 0) << p.text;
    EXPECT_LT(placed.size(), 7u);
}

TEST(LabelPass, ReservedCellsAndTheLargerPlacesComeFirst) {
    // The legend's rows are taken: a name that would stand on them goes below its
    // point. Two places on one spot: the larger is named, the smaller moves.
    picture_labels labels = screen_labels();
    reserve_cells(labels, 0, 0, 1, 79);
    add_map_label(labels, place_at("Top", 300, 20, 16));
    add_map_label(labels, place_at("Small", 400, 300, 4));
    map_label large = place_at("Large", 400, 300, 64);
    add_map_label(labels, large);
    std::vector<placed_label> placed = place_labels(labels);  // in the order placed
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].text, "Large");
    EXPECT_EQ(placed[0].row, large.row - 1);
    EXPECT_EQ(placed[0].col, large.col - 1);
    EXPECT_EQ(placed[1].text, "Top");
    EXPECT_GE(placed[1].row, 2);
    EXPECT_EQ(placed[2].text, "Small");
    EXPECT_FALSE(overlap(placed[0], placed[2]));
}

TEST(LabelPass, ALabelAtTheEdgeIsCutThereNeverWrapped) {
    // A server in the last columns with nothing free but its own side: the label runs
    // to the last column and stops ("PITT"); the next row's first cells stay blank.
    blank_screen();
    picture_labels labels = screen_labels();
    reserve_cells(labels, 10, 0, 10, 73);  // left of it taken
    reserve_cells(labels, 9, 0, 9, 79);    // the rows above and below too
    reserve_cells(labels, 11, 0, 11, 79);
    add_map_label(labels, server_at("PITTBBS", 600, 170));
    std::vector<placed_label> placed = place_labels(labels);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].text, "PITT");
    EXPECT_EQ(placed[0].row, 10);
    EXPECT_EQ(placed[0].col, 76);
    write_labels(placed);
    EXPECT_EQ(screen.cell_char[10][79], 'T');
    for (int col = 0; col < 10; ++col) EXPECT_EQ(screen.cell_char[11][col], 0) << col;
    // Two characters are too few to name it: at the last columns, it is left out.
    picture_labels edge = screen_labels();
    reserve_cells(edge, 0, 0, 29, 77);
    add_map_label(edge, server_at("PITTBBS", 630, 170));
    EXPECT_TRUE(place_labels(edge).empty());
}
