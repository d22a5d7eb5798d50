// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/output.h"

#include <algorithm>
#include <cstdio>

#include "draw/cp437.h"

// Turns cells into JSON strings, CSV fields and aligned columns, with code page 437 bytes made
// UTF-8 for the first two. An aligned table takes two passes: measure_row widens the shared widths
// over the rows, then print_row pads by them, so the widths must already cover a row when it is
// printed. print_columns therefore asks its callback for each row twice, and the callback must
// give the same cells both times; print_csv asks once. The row printers build the line with
// append_row or append_csv_row and write it in one call.
std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c >= 0x80) {
            append_utf8(out, c);  // the list's texts are code page 437
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string csv_field(const std::string& text) {
    std::string utf8;
    for (unsigned char c : text) {
        if (c >= 0x80)
            append_utf8(utf8, c);
        else
            utf8 += static_cast<char>(c);
    }
    // Quotes are added only where a reader needs them: a,b becomes "a,b", and a quote inside is
    // doubled below.
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string utf8_of(const std::string& text) {
    std::string out;
    for (char c : text) append_utf8(out, static_cast<uint8_t>(c));
    return out;
}

// The columns a cell takes on a terminal: its characters when it is UTF-8 (a place
// name of the map, converted), else its bytes (a text of the list, code page 437).
size_t text_columns(const std::string& cell) {
    size_t characters = 0;
    for (size_t i = 0; i < cell.size(); ++characters) {
        auto byte = static_cast<unsigned char>(cell[i]);
        size_t length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 0;
        // A stray or cut-off sequence makes the whole cell count by its bytes: C3 A9 is one
        // column, a lone 82 falls back to the size.
        if (length == 0 || i + length > cell.size()) return cell.size();
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(cell[i + k]) & 0xC0) != 0x80) return cell.size();
        i += length;
    }
    return characters;
}

void measure_row(std::vector<size_t>& widths, const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size(); ++c) {
        if (widths.size() <= c) widths.push_back(0);
        widths[c] = std::max(widths[c], text_columns(cells[c]));
    }
}

void append_row(std::string& text, const std::vector<size_t>& widths, const std::vector<std::string>& cells) {
    // Keeps the trimming of trailing blanks, left by empty last cells, from reaching into rows
    // already in text.
    size_t start = text.size();
    for (size_t c = 0; c < cells.size(); ++c) {
        text += cells[c];
        // Width 5 and a cell of 3 columns give 4 spaces. The subtraction is unsigned, so an
        // unmeasured, wider cell would wrap it to a huge count.
        if (c + 1 < cells.size()) text.append(widths[c] - text_columns(cells[c]) + 2, ' ');
    }
    while (text.size() > start && text.back() == ' ') text.pop_back();
    text += '\n';
}

void print_row(FILE* out, const std::vector<size_t>& widths, const std::vector<std::string>& cells) {
    std::string line;
    append_row(line, widths, cells);
    fwrite(line.data(), 1, line.size(), out);
}

void append_csv_row(std::string& text, const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c) text += ',';
        text += csv_field(cells[c]);
    }
    text += '\n';
}

void print_csv_row(FILE* out, const std::vector<std::string>& cells) {
    std::string line;
    append_csv_row(line, cells);
    fwrite(line.data(), 1, line.size(), out);
}

void print_columns(FILE* out, size_t count, const table_rows& row) {
    std::vector<size_t> widths;
    std::vector<std::string> cells;
    for (size_t r = 0; r < count; ++r) {
        cells.clear();
        row(r, cells);
        measure_row(widths, cells);
    }
    for (size_t r = 0; r < count; ++r) {
        cells.clear();
        row(r, cells);
        print_row(out, widths, cells);
    }
}

void print_csv(FILE* out, size_t count, const table_rows& row) {
    std::vector<std::string> cells;
    for (size_t r = 0; r < count; ++r) {
        cells.clear();
        row(r, cells);
        print_csv_row(out, cells);
    }
}
