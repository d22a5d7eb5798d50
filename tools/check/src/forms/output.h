// SPDX-License-Identifier: GPL-3.0-or-later
// What every form of the answers writes with: JSON strings, CSV fields, figures with
// their decimals (core/figure_text.h) and columns of aligned text.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/figure_text.h"

// A text of the list (code page 437) as a JSON string or a CSV field, in UTF-8.
std::string json_string(const std::string& text);
std::string csv_field(const std::string& text);

// A text of a map (code page 437) in UTF-8, for the text form.
std::string utf8_of(const std::string& text);

// A table given row by row: row(i, cells) fills the cells of row i, so that a table
// of a million rows is never held whole.
using table_rows = std::function<void(size_t, std::vector<std::string>&)>;

// The rows printed in columns as wide as their widest cell, the last column unpadded.
void print_columns(FILE* out, size_t count, const table_rows& row);

void print_csv(FILE* out, size_t count, const table_rows& row);

// The same, a row at a time, for a table made as it is printed: every row is
// measured first (measure_row), then each is printed (print_row) by the widths.
// append_row and append_csv_row add the row's line to a text instead.
void measure_row(std::vector<size_t>& widths, const std::vector<std::string>& cells);

// The columns a cell takes: its characters when it is UTF-8, else its bytes.
size_t text_columns(const std::string& cell);
void print_row(FILE* out, const std::vector<size_t>& widths, const std::vector<std::string>& cells);
void append_row(std::string& text, const std::vector<size_t>& widths, const std::vector<std::string>& cells);
void print_csv_row(FILE* out, const std::vector<std::string>& cells);
void append_csv_row(std::string& text, const std::vector<std::string>& cells);
