// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the unit tests: a fresh program in a fresh working directory, and the
// screen read back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct draw_font;

// The program's font, read once; a failure to read it fails the test.
const draw_font& loaded_font();

struct program_exit {
    int code;
};

// A test in its own empty working directory, with a fresh program state, a blank
// screen and the scripted device given keys (a key script) and a start time.
class program_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the scripted device with a new key script.
    void set_keys(const std::string& script, const std::string& start = "2026-12-22T12:00:00");

    // Writes a file into the working directory.
    void write_file(const std::string& name, const std::string& content);
    std::string read_file(const std::string& name);
    bool file_exists(const std::string& name);

    std::string directory;
    std::string previous_directory;
};

// A program as start-up leaves it: the 640 x 480 screen of 80 x 30 text cells, the pan
// at (639, 479) and the view origin at the screen centre.
class viewer_test : public program_test {
protected:
    void SetUp() override;

    // The map header of the projection example: map pixel (0, 0) at 45 N 74 W, 200 map
    // pixels per degree.
    void use_example_map_header();

    // Writes a text file of the given lines, each ended by "\n".
    void write_lines(const std::string& name, const std::vector<std::string>& lines);
};

// The characters of a text row (from 1), trailing blanks removed, as UTF-8.
std::string screen_row(int row);

// The text colours of a row (from 1), as the snapshot writes them.
std::string screen_row_colours(int row);

// The palette index of a physical pixel.
int pixel(int x, int y);

// Number of pixels of the colour in the physical rectangle x0..x1, y0..y1.
int count_pixels(int colour, int x0 = 0, int y0 = 0, int x1 = 639, int y1 = 479);
