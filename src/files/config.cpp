// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/config.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/number_text.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/end.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/shell.h"

namespace {

const int word_count = 6;

// The words of the file in order, and where each stands: the line it is on and
// whether it begins that line.
struct word_reader {
    FILE* file;
    int line = 1;
    bool at_line_start = true;  // no word since the last line end (or the start)
};

void note_character(word_reader& in, int c) {
    if (c == '\n') {
        ++in.line;
        in.at_line_start = true;
    }
}

// Reads the next blank-separated word; false at the end of the file. The words are
// tested whole and cut only where they are stored.
bool read_word(word_reader& in, std::string& word, int& line, bool& begins_line) {
    int c;
    do {
        c = read_text_char(in.file);
        note_character(in, c);
    } while (c != EOF && isspace(c));
    if (c == EOF) return false;
    line = in.line;
    begins_line = in.at_line_start;
    in.at_line_start = false;
    word.clear();
    while (c != EOF && !isspace(c)) {
        word += static_cast<char>(c);
        c = read_text_char(in.file);
    }
    note_character(in, c);
    return true;
}

void skip_rest_of_line(word_reader& in) {
    int c = 0;
    while (!in.at_line_start && c != EOF) {
        c = read_text_char(in.file);
        note_character(in, c);
    }
}

// A setting line after the first: a word of lower-case letters and "_" followed by
// "=" begins it. The length of the key, or 0 when the word begins no setting.
size_t setting_key_length(const std::string& word) {
    size_t n = 0;
    while (n < word.size() && ((word[n] >= 'a' && word[n] <= 'z') || word[n] == '_')) ++n;
    return n > 0 && n < word.size() && word[n] == '=' ? n : 0;
}

// Takes a setting line the program knows; others are left to the programs that know
// them.
void take_setting(const std::string& word, size_t key_length) {
    std::string key = word.substr(0, key_length), value = word.substr(key_length + 1);
    if (key != "channels") return;
    copy_text(state.channel_plan_path, value.c_str());
    state.channel_plan_path_cut = value.size() >= sizeof state.channel_plan_path;
}

bool is_grid_square(const std::string& word) {
    int digits = 0;
    for (char c : word)
        if (c >= '0' && c <= '9') ++digits;
    return word.size() == 6 && digits == 2;
}

// Ends the program with a message on the bottom row.
[[noreturn]] void give_up(const char* message) {
    run_shell("cls");
    set_text_position(state.text_rows - 1, 0);
    out_text(message);
    end_program(1);
}

}  // namespace

void read_config() {
    remove_leftover_temporary(state.config_path);
    int error = 0;
    char message[120];
    FILE* file = open_data_file(state.config_path, "r", &error);
    // Only a missing file is made from the template; one that exists but cannot be
    // read is never replaced.
    if (!file && data_file_exists(state.config_path)) {
        format_text(message, "Cannot read %s: %s", state.config_path, file_error_text(error));
        give_up(message);
    }
    if (!file) {
        char command[40];
        format_text(command, "copy sample.ini %s\n", state.config_path);
        int copy_error = run_shell(command);
        file = open_data_file(state.config_path, "r", &error);
        if (!file && copy_error && data_file_exists("sample.ini")) {
            format_text(message, "Cannot make %s from sample.ini: %s", state.config_path, file_error_text(copy_error));
            give_up(message);
        }
    }
    if (!file) give_up("Neither sample.ini nor plan.ini files can be found");
    std::vector<config_setting> settings;
    read_config_words(file, &settings);
    fclose(file);
    state.dem_paths = config_dem_paths(settings, state.config_path);
    state.setting_lines.clear();
    for (const config_setting& line : settings) state.setting_lines.push_back({line.key, line.value});
}

std::vector<std::string> config_dem_paths(const std::vector<config_setting>& settings, const std::string& config_path) {
    std::vector<std::string> paths;
    std::string directory = std::filesystem::path(config_path).parent_path().string();
    for (const config_setting& setting : settings) {
        if (setting.key != "dem" || setting.value.empty()) continue;
        std::string value = setting.value;
        if (value[0] != '/' && !directory.empty() && value.rfind("/vsi", 0) != 0) value = directory + "/" + value;
        paths.push_back(value);
    }
    return paths;
}

void read_config_words(FILE* file, std::vector<config_setting>* settings) {
    state.home_antenna_ft = 50;
    state.channel_plan_path[0] = '\0';
    state.channel_plan_path_cut = 0;
    std::string words[word_count];
    word_reader in{file};
    std::string word;
    int line = 0, count = 0;
    bool begins_line = false;
    // The configuration words are the first six outside setting lines; setting lines
    // are looked for to the end of the file.
    while (read_word(in, word, line, begins_line)) {
        size_t key_length = line > 1 && begins_line ? setting_key_length(word) : 0;
        if (key_length) {
            take_setting(word, key_length);
            if (settings) settings->push_back({word.substr(0, key_length), word.substr(key_length + 1)});
            skip_rest_of_line(in);
        } else if (count < word_count) {
            words[count++] = word;
        }
    }

    copy_text(state.home_location_text, words[0].c_str());
    copy_text(state.home_longitude_text, words[1].c_str());
    if (is_grid_square(words[0])) state.home_is_grid = 1;

    for (int i = 1; i < word_count; ++i) {
        if (words[i].find('{') != std::string::npos && words[i].find('}') != std::string::npos) {
            // A height word without "/" gives no height; the default stays.
            if (const char* slash = strchr(words[i].c_str(), '/')) {
                state.home_antenna_ft = leading_int16(slash + 1);
            }
            break;
        }
    }
    for (int i = 1; i < word_count; ++i) {
        if (words[i].find(".map") != std::string::npos) {
            copy_text(state.map_path, words[i].c_str());
            break;
        }
    }
}
