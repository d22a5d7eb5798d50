// SPDX-License-Identifier: GPL-3.0-or-later
// The profile's picture at the size of its target: the planner's 960 x 480 and the
// program's 640 x 480 screen hold the same title and legend, in as many rows as their
// width needs, and the plot fills whatever lies between.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw/target.h"
#include "platform/font.h"
#include "radio/link_figures.h"
#include "radio/link_judgement.h"
#include "screens/profile_picture.h"
#include "test_support.h"

namespace {

// A ridge halfway along a 12 km path at 145.05 MHz, judged by the model with the
// heights that would clear it.
struct ridge_path {
    path_profile profile;
    terrain_link link;
};

ridge_path ridge() {
    ridge_path r;
    for (int i = 0; i <= 100; ++i) {
        r.profile.distance_m.push_back(120.0 * i);
        r.profile.ground_m.push_back(200 + 80 * std::exp(-std::pow((i - 50) / 8.0, 2)));
    }
    r.profile.antenna_a_m = r.profile.antenna_b_m = 15;
    r.profile.frequency_mhz = 145.05;
    r.link.figures = judge_profile(r.profile, terrain_settings{}, detail_clear_heights);
    r.link.distance_miles = r.profile.distance_m.back() / metres_per_mile;
    return r;
}

// The bytes of a row from col on, up to the first cell never written.
std::string row_text(const draw_target& t, int row, int col = 1) {
    std::string text;
    for (const uint8_t* cell = t.cell_bytes + row * t.cols; col < t.cols && cell[col]; ++col)
        text += static_cast<char>(cell[col]);
    return text;
}

// The rightmost, lowest and highest pixel of a colour above the row of the miles, the
// text below it left out.
struct extent {
    int right = -1, bottom = -1, top = 1 << 30;
};

extent extent_of(const draw_target& t, int colour, int label_row) {
    extent e;
    for (int y = 0; y < label_row * cell_height; ++y)
        for (int x = 0; x < t.width; ++x)
            if (t.image[y * t.width + x] == colour) {
                e.right = std::max(e.right, x);
                e.bottom = std::max(e.bottom, y);
                e.top = std::min(e.top, y);
            }
    return e;
}

}  // namespace

TEST(ProfilePicture, TheTitleAndTheLegendFlowIntoTheRowsTheWidthNeeds) {
    ridge_path r = ridge();
    const link_figures& f = r.link.figures;
    ASSERT_EQ(f.clearance_verdict, verdict_obstructed);
    ASSERT_EQ(f.verdict, link_works);
    ASSERT_GT(f.clear_height_a_ft, 0);
    char expected_names[300];
    snprintf(expected_names, sizeof expected_names,
             "W1-BBS to E1-BBS: 7.46 miles, works, margin %.1f dB, path loss %.1f dB, Fresnel zone obstructed, clear "
             "with %d ft at W1-BBS or %d ft at E1-BBS",
             f.margin_db, f.path_loss_db, f.clear_height_a_ft, f.clear_height_b_ft);
    char expected_figures[200];
    snprintf(expected_figures, sizeof expected_figures,
             "145.050 MHz, k 1.33, clearance ratio %.2f, free space %.1f dB, ITM %.1f dB, %s", f.clearance.ratio,
             f.free_space_db, f.diffraction_db, itm_mode_name(f.itm.mode));
    const std::string legend =
        "\xDB line of sight   \xDB first Fresnel zone   \xDB 60 % of it   \xDB ground   \xDB Earth's bulge   "
        "\xDB worst point   \xDB antenna";

    struct size_case {
        int width;
        int name_rows, figure_rows, legend_rows;
    };
    for (size_case c : {size_case{960, 2, 1, 1}, size_case{640, 2, 2, 2}}) {
        SCOPED_TRACE(c.width);
        draw_canvas picture(c.width, 480, loaded_font());
        draw_profile_picture(picture, "W1-BBS", "E1-BBS", r.profile, r.link);
        // The rows of each sentence, joined again, are the sentence; each fits its row
        // and ends a piece, a comma marking where it goes on.
        auto sentence = [&](int first, int count) {
            std::string joined;
            for (int row = first; row < first + count; ++row) {
                std::string text = row_text(picture, row);
                EXPECT_LT(static_cast<int>(text.size()), picture.cols) << row;
                if (row + 1 < first + count) {
                    EXPECT_EQ(text.back(), ',') << row;
                }
                joined += (joined.empty() ? "" : " ") + text;
            }
            return joined;
        };
        EXPECT_EQ(sentence(0, c.name_rows), expected_names);
        EXPECT_EQ(sentence(c.name_rows, c.figure_rows), expected_figures);
        int feet_row = c.name_rows + c.figure_rows;
        EXPECT_EQ(row_text(picture, feet_row, 0), "     feet");
        // Below the miles, the sites' names at the plot's ends (its left edge ten cells
        // in, its right edge three cells from the picture's) and what the miles count
        // from between them.
        int label_row = 30 - c.legend_rows - 2;
        EXPECT_EQ(row_text(picture, label_row + 1, 10), "W1-BBS");
        EXPECT_EQ(row_text(picture, label_row + 1, picture.cols - 8), "E1-BBS");
        std::string names_row(reinterpret_cast<const char*>(picture.cell_bytes + (label_row + 1) * picture.cols),
                              picture.cols);
        EXPECT_NE(names_row.find("miles from W1-BBS"), std::string::npos);
        // The legend's blocks in their colours, in rows to the last: its gaps are
        // left unwritten.
        std::string legend_written;
        for (int row = 30 - c.legend_rows; row < 30; ++row)
            for (int col = 1; col < picture.cols; ++col) {
                uint8_t byte = picture.cell_bytes[row * picture.cols + col];
                legend_written += byte ? static_cast<char>(byte) : ' ';
            }
        auto squeezed = [](const std::string& text) {
            std::string words;
            for (char ch : text)
                if (ch != ' ') words += ch;
            return words;
        };
        EXPECT_EQ(squeezed(legend_written), squeezed(legend));
        EXPECT_EQ(row_text(picture, 29 - c.legend_rows, 0), "") << "the row above the legend is its own";

        // The ground reaches the plot's right edge and its bottom, the axis above the
        // row of the miles; the zone stays below the unit's row.
        extent ground = extent_of(picture, 6, label_row);
        EXPECT_EQ(ground.right, c.width - 3 * cell_width);
        EXPECT_EQ(ground.bottom, label_row * cell_height - 1);
        extent zone = extent_of(picture, 11, label_row);
        EXPECT_GE(zone.top, (feet_row + 1) * cell_height);
    }
}

TEST(ProfilePicture, APieceWiderThanARowIsCutOffAndEndsItsSentence) {
    ridge_path r = ridge();
    draw_canvas picture(640, 480, loaded_font());
    std::string a(50, 'A'), b(50, 'B');
    draw_profile_picture(picture, a, b, r.profile, r.link);
    EXPECT_EQ(row_text(picture, 0), a + " to " + std::string(79 - 54, 'B'));
    EXPECT_EQ(row_text(picture, 1).substr(0, 12), "145.050 MHz,");
}

// Every name of the legend is written in light grey, which reads on the black, after a
// block in its part's colour (the Earth's bulge is dark grey, which would not read).
TEST(ProfilePicture, EveryLegendNameIsLightGreyBesideItsColour) {
    ridge_path r = ridge();
    draw_canvas picture(640, 480, loaded_font());
    draw_profile_picture(picture, "W1-BBS", "E1-BBS", r.profile, r.link);
    std::vector<int> blocks;
    for (int row = 28; row < 30; ++row)
        for (int col = 0; col < picture.cols; ++col) {
            uint8_t byte = picture.cell_bytes[row * picture.cols + col], ink = picture.cell_inks[row * picture.cols + col];
            if (!byte || byte == ' ') continue;
            if (byte == 0xDB)
                blocks.push_back(ink);
            else
                EXPECT_EQ(ink, 7) << "row " << row << " col " << col;
        }
    EXPECT_EQ(blocks, (std::vector<int>{15, 11, 14, 6, 8, 12, 9}));
}

// The antennas stand as masts at the ends, in their colour; the worst point's figures
// stand where they cover no curve: in the plot, no pixel of the one around their cells
// is drawn (a curve through them would cross it), and where the ground rises to the
// plot's top, in the row above the plot, which no curve reaches.
TEST(ProfilePicture, MastsAtTheEndsAndTheWorstFiguresCoverNoCurve) {
    int in_plot = 0, above_plot = 0;
    for (double hill : {0.0, 80.0, 150.0, 2000.0}) {
        SCOPED_TRACE(hill);
        ridge_path r = ridge();
        for (int i = 0; i <= 100; ++i) r.profile.ground_m[i] = 200 + hill * std::exp(-std::pow((i - 40) / 8.0, 2));
        r.link.figures = judge_profile(r.profile, terrain_settings{}, detail_clear_heights);
        for (int width : {640, 960}) {
            SCOPED_TRACE(width);
            draw_canvas picture(width, 480, loaded_font());
            draw_profile_picture(picture, "W1-BBS", "E1-BBS", r.profile, r.link);
            int label_row = -1, label_col = -1, feet_row = -1;
            for (int row = 0; row < picture.rows; ++row) {
                std::string text(reinterpret_cast<const char*>(picture.cell_bytes + row * picture.cols), picture.cols);
                if (size_t at = text.find("worst: "); at != std::string::npos)
                    label_row = row, label_col = static_cast<int>(at);
                if (text.find("     feet") == 0) feet_row = row;
            }
            ASSERT_GE(label_row, feet_row);
            int len = static_cast<int>(row_text(picture, label_row, label_col).size());
            int x0 = label_col * cell_width - 1, x1 = (label_col + len) * cell_width;
            int y0 = label_row * cell_height - 1, y1 = (label_row + 1) * cell_height;
            if (label_row == feet_row) {
                ++above_plot;
                y1 = y0;  // below it the plot begins: only the row above is to be blank
            } else {
                ++in_plot;
            }
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (y == y0 || y == y1 || x == x0 || x == x1) {
                        ASSERT_EQ(picture.image[y * width + x], 0) << x << "," << y;
                    }
            // The masts: two columns of the antennas' colour inward of each end.
            int left = 10 * cell_width, right = width - 3 * cell_width;
            for (int x : {left + 1, left + 2, right - 1, right - 2}) {
                int count = 0;
                for (int y = 0; y < picture.height; ++y) count += picture.image[y * width + x] == 9;
                EXPECT_GE(count, 3) << "column " << x;
            }
        }
    }
    EXPECT_GT(in_plot, 0);
    EXPECT_GT(above_plot, 0);
}
