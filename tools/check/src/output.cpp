#include "output.h"

#include <algorithm>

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
            // The list's texts are code page 437; JSON is UTF-8. Bytes above 127 are
            // kept as the Latin-1 characters of the same number, never as broken UTF-8.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string miles_text(double miles) {
    char text[32];
    snprintf(text, sizeof text, "%.2f", miles);
    return text;
}

void print_columns(FILE* out, size_t count, const table_rows& row) {
    std::vector<size_t> widths;
    std::vector<std::string> cells;
    for (size_t r = 0; r < count; ++r) {
        cells.clear();
        row(r, cells);
        for (size_t c = 0; c < cells.size(); ++c) {
            if (widths.size() <= c) widths.push_back(0);
            widths[c] = std::max(widths[c], cells[c].size());
        }
    }
    std::string line;
    for (size_t r = 0; r < count; ++r) {
        cells.clear();
        row(r, cells);
        line.clear();
        for (size_t c = 0; c < cells.size(); ++c) {
            line += cells[c];
            if (c + 1 < cells.size()) line.append(widths[c] - cells[c].size() + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        line += '\n';
        fwrite(line.data(), 1, line.size(), out);
    }
}

void print_csv(FILE* out, size_t count, const table_rows& row) {
    std::vector<std::string> cells;
    std::string line;
    for (size_t r = 0; r < count; ++r) {
        cells.clear();
        row(r, cells);
        line.clear();
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c) line += ',';
            line += csv_field(cells[c]);
        }
        line += '\n';
        fwrite(line.data(), 1, line.size(), out);
    }
}
