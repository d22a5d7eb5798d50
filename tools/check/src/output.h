// Writing the answers: JSON strings, CSV fields and columns of aligned text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

std::string json_string(const std::string& text);
std::string csv_field(const std::string& text);

// A number with two decimals, as every distance is written.
std::string miles_text(double miles);

// Rows of cells printed in columns as wide as their widest cell, the last column
// unpadded.
void print_columns(FILE* out, const std::vector<std::vector<std::string>>& rows);

void print_csv(FILE* out, const std::vector<std::vector<std::string>>& rows);
