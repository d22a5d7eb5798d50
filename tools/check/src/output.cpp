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

void print_columns(FILE* out, const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c) {
            if (widths.size() <= c) widths.push_back(0);
            widths[c] = std::max(widths[c], row[c].size());
        }
    std::string line;
    for (const auto& row : rows) {
        line.clear();
        for (size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size()) line.append(widths[c] - row[c].size() + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        line += '\n';
        fwrite(line.data(), 1, line.size(), out);
    }
}

void print_csv(FILE* out, const std::vector<std::vector<std::string>>& rows) {
    std::string line;
    for (const auto& row : rows) {
        line.clear();
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) line += ',';
            line += csv_field(row[c]);
        }
        line += '\n';
        fwrite(line.data(), 1, line.size(), out);
    }
}
