// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/workdir.h"

void print_version(const char* program, FILE* out) {
    fprintf(out,
            "%s %s\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n",
            program, PACKETPLAN_VERSION);
}

void usage_mistake(const char* program, const std::string& message) {
    fprintf(stderr, "%s: %s (see %s --help)\n", program, message.c_str(), program);
    exit(usage_status);
}

bool take_workdir_option(int argc, char** argv, int* at, std::string& dir) {
    const char* word = argv[*at];
    if (strncmp(word, "--workdir=", 10) == 0) {
        dir = word + 10;
        ++*at;
        return true;
    }
    if (strcmp(word, "--workdir") != 0) return false;
    ++*at;
    // The value is optional; a following word that is no option is it.
    if (*at < argc && argv[*at][0] != '-') {
        dir = argv[*at];
        ++*at;
    } else {
        dir = default_working_directory();
    }
    return true;
}

int report_usage_mistake(const char* program, const std::string& message, FILE* err) {
    fprintf(err, "%s: %s\n", program, message.c_str());
    return usage_status;
}

command_word read_command_word(const std::vector<std::string>& words, size_t& at, bool is_option,
                               std::span<const char* const> names, std::string& value, std::string& error) {
    const std::string& word = words[at++];
    if (word == "--help" || word == "-h") return word_help;
    if (word == "--version") return word_version;
    if (!is_option) {
        value = word;
        return word_plain;
    }
    bool known = false;
    for (const char* name : names) known = known || word == name;
    if (!known) {
        error = "unknown option " + word + " (see --help)";
        return word_mistake;
    }
    if (at >= words.size()) {
        error = word + " needs a value (see --help)";
        return word_mistake;
    }
    value = words[at++];
    return word_option;
}
