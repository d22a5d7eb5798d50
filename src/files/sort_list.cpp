// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/sort_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/text.h"
#include "files/server_list.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace {

const int max_sorted_lines = 250;

// The record part of the list: where its first line begins in the file, where the
// last line taken for sorting ends, and the text of the lines taken.
struct record_part {
    long start = -1, end = -1;
    std::string text;
};

// Reads the record part from the list: the lines from the first one that is not a
// comment, up to 250 pieces of a line and whole lines only, so that the sorted text
// can take their place exactly.
record_part read_record_part(FILE* list) {
    record_part part;
    char line[server_line_size];
    long at = ftell(list);
    while (read_text_line(list, line, sizeof line)) {
        if (!is_comment_line(line)) {
            part.start = at;
            break;
        }
        at = ftell(list);
    }
    if (part.start < 0) return part;
    part.end = part.start;
    std::string pending = line;  // pieces of a line whose end is not read yet
    int pieces = 1;
    for (;;) {
        if (pending.back() == '\n') {
            part.text += pending;
            pending.clear();
            part.end = ftell(list);
        }
        if (pieces == max_sorted_lines || !read_text_line(list, line, sizeof line)) break;
        ++pieces;
        pending += line;
    }
    if (part.text.empty()) part.start = -1;
    return part;
}

std::vector<std::string> sorted_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The sort's output, read as the list is read; false when it cannot be opened.
bool read_sort_output(std::string& text, int& error) {
    FILE* in = open_data_file(state.sort_out_path, "r", &error);
    if (!in) return false;
    char line[server_line_size];
    for (int pieces = 0; pieces < max_sorted_lines && read_text_line(in, line, sizeof line); ++pieces) text += line;
    fclose(in);
    return true;
}

// The lines of text, each ended by line_end instead of "\n".
std::string in_line_end(const std::string& text, const char* line_end) {
    if (strcmp(line_end, "\n") == 0) return text;
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += line_end;
        else
            out += c;
    }
    return out;
}

// Says on the console, and so on the standard error stream, why the list could not be
// sorted; the program ends right afterwards. Always false: the sort was not done.
bool report(const char* reason) {
    console_print("Cannot sort %s: %s. It stays as it was.\n", state.server_path, reason);
    return false;
}

}  // namespace

bool sort_server_list() {
    remove_data_file(state.sort_out_path);
    int error = 0;
    FILE* list = open_data_file(state.server_path, "rb", &error);
    if (!list) return report(file_error_text(error));
    record_part part = read_record_part(list);
    fclose(list);
    if ((error = write_scratch_file(state.sort_in_path, part.text))) return report(file_error_text(error));
    if (part.start < 0) return true;

    char command[40];
    format_text(command, "sort <%s >%s\n", state.sort_in_path, state.sort_out_path);
    if ((error = run_shell(command))) return report(file_error_text(error));

    std::string sorted;
    if (!read_sort_output(sorted, error)) return report(file_error_text(error));
    if (sorted.empty() || !isdigit(static_cast<unsigned char>(sorted[0]))) return true;
    // Only the same lines in another order may take the place of the old ones.
    if (sorted_lines(sorted) != sorted_lines(part.text)) return report("the sorted lines did not come back whole");

    std::string content;
    if (!read_whole_file(state.server_path, content, &error)) return report(file_error_text(error));
    if (content.size() < static_cast<size_t>(part.end)) return report("it changed while it was sorted");
    std::string replaced =
        content.substr(0, part.start) + in_line_end(sorted, text_line_end(content)) + content.substr(part.end);
    if (replaced == content) return true;
    if ((error = replace_file_content(state.server_path, replaced))) return report(file_error_text(error));
    return true;
}
