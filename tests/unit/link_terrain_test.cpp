// SPDX-License-Identifier: GPL-3.0-or-later
// The link plot over the terrain (t): the verdicts are judged once, with the row below
// the top one saying so while they are, and kept while the plot's records and the DEM
// stay the same; the DEM is opened only when the colours are on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/text.h"
#include "platform/screen_texts.h"
#include "servers/display_filter.h"
#include "servers/link_plot.h"
#include "test_support.h"

namespace {

// The projection example's map header over a flat DEM of 100 m, 42-43 N, 70-72 W, as
// an ASCII grid of 0.02 degrees.
struct link_terrain_test : viewer_test {
    void SetUp() override {
        viewer_test::SetUp();
        use_example_map_header();
        copy_text(state.filter_mode, "node LANs");
        state.link_file = fopen("link.lst", "w+");
        std::string row, grid = "ncols 100\nnrows 50\nxllcorner -72\nyllcorner 42\ncellsize 0.02\n";
        for (int c = 0; c < 100; ++c) row += "100 ";
        for (int r = 0; r < 50; ++r) grid += row + "\n";
        write_file("flat.asc", grid);
        state.dem_paths = {directory + "/flat.asc"};
    }
    void TearDown() override {
        fclose(state.link_file);
        state.link_file = nullptr;
        viewer_test::TearDown();
    }
    // Runs the server pass and the link plot over these node records' locations; what
    // the screen's texts showed in them.
    std::string plot(const std::vector<std::string>& locations) {
        state.server_string_count = 0;
        for (const std::string& location : locations) {
            int i = state.server_string_count;
            copy_text(state.server_table[i], "145.01");
            copy_text(state.server_table[i + 1], ("N" + std::to_string(i / 4) + "node").c_str());
            copy_text(state.server_table[i + 2], "x");
            copy_text(state.server_table[i + 3], location.c_str());
            state.server_string_count += 4;
        }
        forget_screen_texts();
        rewind(state.link_file);
        draw_servers();
        plot_links();
        FILE* out = tmpfile();
        write_screen_texts(out);
        std::string texts(static_cast<size_t>(ftell(out)), '\0');
        rewind(out);
        texts.resize(fread(texts.data(), 1, texts.size(), out));
        fclose(out);
        return texts;
    }
};

bool holds(const std::string& texts, const std::string& part) { return texts.find(part) != std::string::npos; }

TEST_F(link_terrain_test, the_verdicts_are_judged_once_and_kept_while_the_plot_stays_the_same) {
    const std::vector<std::string> two = {"[FN42li]~R1~", "[FN42lj]~R1~"};
    const std::vector<std::string> three = {"[FN42li]~R1,R2~", "[FN42lj]~R1~", "[FN42kk]~R2~"};
    struct step {
        const std::vector<std::string>* records;
        bool colours;
        const char* judging;  // the note while judging; empty: none
    } steps[] = {
        {&two, false, ""},                                    // no colours: no DEM opened, nothing judged
        {&two, true, "Judging 1 link over the terrain ..."},  // the first t
        {&two, true, ""},                                     // a redraw: kept
        {&three, true, "Judging 2 links over the terrain ..."},  // the list changed
        {&three, true, ""},
        {&two, true, "Judging 1 link over the terrain ..."},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.records->size());
        SCOPED_TRACE(s.colours);
        state.terrain_colours_on = s.colours;
        std::string texts = plot(*s.records);
        EXPECT_EQ(holds(texts, "Judging"), s.judging[0] != '\0') << texts;
        if (s.judging[0]) {
            EXPECT_TRUE(holds(texts, s.judging)) << texts;
        }
        EXPECT_EQ(holds(texts, "Links over terrain: " + std::to_string(s.records->size() - 1) + " work"), s.colours)
            << texts;
    }
}

TEST_F(link_terrain_test, a_dem_that_cannot_be_opened_is_said_on_the_row_and_the_links_keep_their_colours) {
    const std::vector<std::string> two = {"[FN42li]~R1~", "[FN42lj]~R1~"};
    plot(two);
    int plain = pixel(319 - 47, 239 + 46);  // between FN42li's centre (-47, 50) and FN42lj's (-47, 42)
    EXPECT_NE(plain, 0);
    state.dem_paths = {directory + "/missing.tif"};
    state.terrain_colours_on = 1;
    std::string texts = plot(two);
    EXPECT_EQ(pixel(319 - 47, 239 + 46), plain);
    EXPECT_TRUE(holds(texts, "No DEM: ")) << texts;
    EXPECT_TRUE(holds(texts, "missing.tif")) << texts;
    EXPECT_FALSE(holds(texts, "Links over terrain")) << texts;
}

}  // namespace
