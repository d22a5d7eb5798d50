// Pictures of the screen: the PNG file, and the text grid the headless runner writes
// beside it.
#pragma once

#include <cstdint>
#include <string>

// Writes the screen as a 640 x 480 PNG; false when the file cannot be written.
bool write_screen_png(const std::string& path);

// A picture larger than the screen, drawn a screen at a time: the screen's pixels
// (palette indices) copied into rows of width pixels, the screen's top left corner
// at (x, y), what falls outside cut off; and such a picture written as a PNG.
void copy_screen_into(uint8_t* picture, int width, int height, int x, int y);
bool write_picture_png(const std::string& path, const uint8_t* picture, int width, int height);

// A picture, or the screen, as the bytes of a PNG file, for a file to be replaced
// whole; false when it cannot be encoded.
bool picture_png(const uint8_t* picture, int width, int height, std::string& bytes);
bool screen_png(std::string& bytes);

// The text grid: one line per text row, the characters last written into its cells
// as UTF-8, trailing blanks removed. With colours, each cell's text colour as one
// hexadecimal digit instead, "." for a blank cell.
std::string screen_text(bool colours);

// Writes dir/name.png, dir/name.txt and dir/name.attr.txt.
void write_snapshot(const std::string& dir, const std::string& name);
