#include "files/config.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/state.h"
#include "core/text.h"
#include "platform/end.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/shell.h"

namespace {

const int word_count = 6;
const int word_size = 64;  // longer words are cut; every store is smaller still

// Reads the next blank-separated word; false at the end of the file.
bool read_word(FILE* file, char (&word)[word_size]) {
    int c;
    do c = read_text_char(file);
    while (c != EOF && isspace(c));
    if (c == EOF) return false;
    int n = 0;
    while (c != EOF && !isspace(c)) {
        if (n < word_size - 1) word[n++] = static_cast<char>(c);
        c = read_text_char(file);
    }
    word[n] = '\0';
    return true;
}

bool is_grid_square(const char* word) {
    int digits = 0;
    for (const char* p = word; *p; ++p)
        if (*p >= '0' && *p <= '9') ++digits;
    return strlen(word) == 6 && digits == 2;
}

}  // namespace

void read_config() {
    FILE* file = open_data_file(state.config_path, "r");
    if (!file) {
        char command[40];
        format_text(command, "copy sample.ini %s\n", state.config_path);
        run_shell(command);
        file = open_data_file(state.config_path, "r");
    }
    if (!file) {
        run_shell("cls");
        set_text_position(state.text_rows - 1, 0);
        out_text("Neither sample.ini nor plan.ini files can be found");
        end_program(1);
    }
    state.home_antenna_ft = 50;
    char words[word_count][word_size] = {};
    for (int i = 0; i < word_count && read_word(file, words[i]); ++i) {
    }
    fclose(file);

    copy_text(state.home_location_text, words[0]);
    copy_text(state.home_longitude_text, words[1]);
    if (is_grid_square(words[0])) state.home_is_grid = 1;

    for (int i = 1; i < word_count; ++i) {
        if (contains(words[i], "{") && contains(words[i], "}")) {
            // A height word without "/" gives no height; the default stays.
            if (const char* slash = strchr(words[i], '/')) {
                long feet = strtol(slash + 1, nullptr, 10);
                state.home_antenna_ft = static_cast<int16_t>(feet < -32768 ? -32768 : feet > 32767 ? 32767 : feet);
            }
            break;
        }
    }
    for (int i = 1; i < word_count; ++i) {
        if (contains(words[i], ".map")) {
            copy_text(state.map_path, words[i]);
            break;
        }
    }
}
