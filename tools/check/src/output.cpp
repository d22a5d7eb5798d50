#include "output.h"

#include <algorithm>
#include <charconv>

#include "platform/cp437.h"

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
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string miles_text(double miles) {
    // As printf's "%.2f" writes it (both round the exact value), several times faster.
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, miles, std::chars_format::fixed, 2);
    if (written.ec == std::errc()) return std::string(text, written.ptr);
    std::string long_text(snprintf(nullptr, 0, "%.2f", miles) + 1, '\0');
    long_text.resize(snprintf(long_text.data(), long_text.size(), "%.2f", miles));
    return long_text;
}

void measure_row(std::vector<size_t>& widths, const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size(); ++c) {
        if (widths.size() <= c) widths.push_back(0);
        widths[c] = std::max(widths[c], cells[c].size());
    }
}

void append_row(std::string& text, const std::vector<size_t>& widths, const std::vector<std::string>& cells) {
    size_t start = text.size();
    for (size_t c = 0; c < cells.size(); ++c) {
        text += cells[c];
        if (c + 1 < cells.size()) text.append(widths[c] - cells[c].size() + 2, ' ');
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
