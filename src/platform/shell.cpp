// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"

namespace {

// Copies a file byte for byte, as "copy" does; the copy appears only complete.
int copy_file(const std::string& from, const std::string& to) {
    std::string content;
    int error = 0;
    if (!read_whole_file(from.c_str(), content, &error)) return error;
    return replace_file_content(to.c_str(), content);
}

// Sorts the lines of a text file by byte value into another, each ended by "\n".
int sort_file(const std::string& from, const std::string& to) {
    int error = 0;
    FILE* in = open_data_file(from.c_str(), "r", &error);
    if (!in) return error;
    std::vector<std::string> lines;
    std::string line;
    int c;
    while ((c = read_text_char(in)) != EOF) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    fclose(in);
    std::stable_sort(lines.begin(), lines.end());  // std::string compares bytes as unsigned
    std::string text;
    for (const std::string& l : lines) text += l + '\n';
    return write_scratch_file(to.c_str(), text);
}

}  // namespace

int run_shell(const char* command_line) {
    std::istringstream words(command_line);
    std::string command, first, second;
    words >> command >> first >> second;
    if (command == "cls" && first.empty()) {
        console_clear();
    } else if (command == "copy" && !first.empty() && !second.empty()) {
        return copy_file(first, second);
    } else if (command == "sort" && first.size() > 1 && first[0] == '<' && second.size() > 1 && second[0] == '>') {
        return sort_file(first.substr(1), second.substr(1));
    }
    return 0;
}
