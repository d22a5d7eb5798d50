// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the screen: the PNG file, and the text grid the headless runner writes
// beside it. Each file is replaced whole, so a picture is never seen half written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The screen as a 640 x 480 PNG, made in memory; false when it cannot be made.
bool encode_screen_png(std::string& bytes);

// Writes the screen as a PNG file through replace_file_content. Returns 0 or the
// system's error number.
int write_screen_png(const std::string& path);

// The screen's pixels (palette indices) copied into a picture of rows of width
// pixels, the screen's top left corner at (x, y), what falls outside cut off.
void copy_screen_into(uint8_t* picture, int width, int height, int x, int y);

// The text grid: one line per text row, the characters last written into its cells
// as UTF-8, trailing blanks removed. With colours, each cell's text colour as one
// hexadecimal digit instead, "." for a blank cell.
std::string screen_text(bool colours);

struct snapshot_failure {
    std::string path;
    int error;  // the system's error number
};

// Writes dir/name.png, dir/name.txt and dir/name.attr.txt; returns those that could
// not be written.
std::vector<snapshot_failure> write_snapshot(const std::string& dir, const std::string& name);
