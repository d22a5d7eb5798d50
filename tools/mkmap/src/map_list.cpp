// SPDX-License-Identifier: GPL-3.0-or-later
#include "map_list.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "map/map_entry.h"
#include "platform/files.h"

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string map_list_line(const map_list_entry& entry) {
    char line[128];
    snprintf(line, sizeof line, "%s,%.4f,%.4f,%d", entry.name.c_str(), entry.lat, entry.lon_west, entry.radius_miles);
    return line;
}

std::string add_to_map_list(const std::string& whole, const map_list_entry& entry) {
    std::string content = whole.substr(0, whole.find('\x1a'));  // Ctrl-Z ends a DOS text
    std::string line_end = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::string> lines;
    for (size_t start = 0; start < content.size();) {
        size_t at = content.find('\n', start);
        if (at == std::string::npos) at = content.size();
        std::string line = content.substr(start, at - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = at + 1;
    }
    if (lines.empty()) lines.push_back("* maps, the largest first: " + std::string("name,lat,lon,radius"));
    std::string new_line = map_list_line(entry);
    size_t insert_at = lines.size();
    bool replaced = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        map_entry listed;
        if (!read_map_entry(lines[i].c_str(), listed)) continue;
        if (upper(listed.name) == upper(entry.name)) {
            lines[i] = new_line;
            replaced = true;
            break;
        }
        if (listed.radius < entry.radius_miles && insert_at == lines.size()) insert_at = i;
    }
    if (!replaced) lines.insert(lines.begin() + static_cast<long>(insert_at), new_line);
    std::string out;
    for (const std::string& line : lines) out += line + line_end;
    return out;
}

bool add_map_list_entry(const std::string& path, const map_list_entry& entry, std::string& error) {
    // Read by the name the replacement resolves, so that the entries kept are those of
    // the file replaced.
    std::string content;
    int read_error = 0;
    if (!read_whole_file(path.c_str(), content, &read_error) && read_error != ENOENT) {
        error = "cannot read the map list " + path + ": " + file_error_text(read_error);
        return false;
    }
    if (int failed = replace_file_content(path.c_str(), add_to_map_list(content, entry))) {
        error = "cannot write the map list " + path + ": " + file_error_text(failed);
        return false;
    }
    return true;
}
