// SPDX-License-Identifier: GPL-3.0-or-later
#include "places.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/number_text.h"
#include "core/text.h"
#include "geo/coordinate_text.h"
#include "draw/cp437.h"
#include "platform/progress.h"

namespace {

// Base letters of U+00C0 to U+017F, for the accented letters code page 437 lacks.
const char latin_base[] =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// The next code point of a UTF-8 text; a malformed byte counts as U+FFFD.
uint32_t next_code_point(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t code = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return code;
}

// Whether every character of the UTF-8 text is in code page 437 as it is.
bool fits_cp437(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        uint32_t code = next_code_point(utf8, i);
        if (code >= 0x80 && unicode_to_cp437(code) == 0) return false;
    }
    return true;
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t at = line.find(separator, start);
        fields.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return fields;
        start = at + 1;
    }
}

bool parse_number(const std::string& text, double& value) {
    return whole_decimal(text.c_str(), value) && std::isfinite(value);
}

bool lon_in_range(double lon, double west, double east) {
    for (double shift : {0.0, -360.0, 360.0})
        if (lon + shift >= west && lon + shift <= east) return true;
    return false;
}

bool excluded_feature(const std::string& code) {
    for (const char* no : {"PPLX", "PPLH", "PPLQ", "PPLW", "PPLCH"})
        if (code == no) return true;
    return false;
}

}  // namespace

std::string name_to_cp437(const std::string& utf8, size_t max_length) {
    std::string out;
    for (size_t i = 0; i < utf8.size() && out.size() < max_length;) {
        uint32_t code = next_code_point(utf8, i);
        char c;
        if (code == ',' || code == '\t') {
            c = ' ';
        } else if (code >= 0x20 && code < 0x7F) {
            c = static_cast<char>(code);
        } else if (uint8_t b = code >= 0x80 ? unicode_to_cp437(code) : 0) {
            c = static_cast<char>(b);
        } else if (code >= 0xC0 && code < 0x180) {
            c = latin_base[code - 0xC0];
        } else {
            c = '?';
        }
        out += c;
    }
    return trim(out);
}

bool is_geonames_file(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return false;
    return split(line, '\t').size() >= 19;
}

bool read_geonames(const std::string& path, double west, double south, double east, double north,
                   std::vector<place>& places, std::string& error) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open the GeoNames file " + path + ": " + strerror(errno);
        return false;
    }
    fseek(file, 0, SEEK_END);
    long long total = ftell(file);
    fseek(file, 0, SEEK_SET);
    progress_line progress = start_progress("Reading " + path, total);
    char buffer[1 << 16];
    long long done = 0;
    size_t got;
    std::string pending;
    long line_number = 0;
    bool ok = true;
    auto handle = [&](const std::string& text) {
        ++line_number;
        std::vector<std::string> f = split(text, '\t');
        if (f.size() < 15) {
            error = path + " line " + std::to_string(line_number) + ": not a GeoNames line (fewer than 15 columns)";
            ok = false;
            return;
        }
        if (f[6] != "P" || excluded_feature(f[7])) return;
        double lat, lon;
        if (!parse_number(f[4], lat) || !parse_number(f[5], lon)) return;
        if (lat < south || lat > north || !lon_in_range(lon, west, east)) return;
        place p;
        p.name = fits_cp437(f[1]) ? name_to_cp437(f[1], 40) : name_to_cp437(f[2], 40);
        size_t note = p.name.find(" (");  // "Middlebury (village)": the note is no part of the name
        if (note != std::string::npos && p.name.back() == ')') p.name.erase(note);
        if (p.name.empty()) return;
        p.lat = lat;
        p.lon = lon;
        p.population = leading_decimal(f[14].c_str());
        p.feature = f[7];
        p.country = f[8];
        p.admin1 = f[10];
        places.push_back(p);
    };
    while (ok && (got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        done += static_cast<long long>(got);
        pending.append(buffer, got);
        size_t start = 0;
        for (size_t at; ok && (at = pending.find('\n', start)) != std::string::npos; start = at + 1) {
            size_t end = at > start && pending[at - 1] == '\r' ? at - 1 : at;
            handle(pending.substr(start, end - start));
        }
        pending.erase(0, start);
        show_progress(progress, done);
    }
    if (ok && !trim(pending).empty()) handle(trim(pending));
    bool failed = ferror(file);
    fclose(file);
    end_progress(progress);
    if (failed) {
        error = "cannot read the GeoNames file " + path;
        return false;
    }
    return ok;
}

bool read_place_list(const std::string& path, std::vector<place>& places, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open the place list " + path + ": " + strerror(errno);
        return false;
    }
    std::string line;
    int line_number = 0;
    bool first = true;
    while (std::getline(in, line)) {
        ++line_number;
        std::string text = trim(line);
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> f = split(text, ',');
        place p;
        double size = 0;
        bool good = f.size() == 4 && parse_coordinate(f[1], false, p.lat) && parse_coordinate(f[2], true, p.lon) &&
                    parse_number(trim(f[3]), size);
        if (!good && first && f.size() == 4) {  // a heading such as name,lat,lon,size
            first = false;
            continue;
        }
        first = false;
        if (!good || std::fabs(p.lat) > 90 || std::fabs(p.lon) > 360 || size < 0) {
            error = path + " line " + std::to_string(line_number) + ": expected name,lat,lon,size, not \"" + text + "\"";
            return false;
        }
        p.lon = -p.lon;  // the list is west positive, like the program's files
        p.name = name_to_cp437(f[0], 40);
        p.size = static_cast<int>(std::min(size, 32767.0));
        if (p.name.empty()) {
            error = path + " line " + std::to_string(line_number) + ": the place has no name";
            return false;
        }
        places.push_back(p);
    }
    return true;
}
