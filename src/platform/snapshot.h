// Pictures of the screen: the PNG file, and the text grid the headless runner writes
// beside it.
#pragma once

#include <string>

// Writes the screen as a 640 x 480 PNG; false when the file cannot be written.
bool write_screen_png(const std::string& path);

// The text grid: one line per text row, the characters last written into its cells
// as UTF-8, trailing blanks removed. With colours, each cell's text colour as one
// hexadecimal digit instead, "." for a blank cell.
std::string screen_text(bool colours);

// Writes dir/name.png, dir/name.txt and dir/name.attr.txt.
void write_snapshot(const std::string& dir, const std::string& name);
