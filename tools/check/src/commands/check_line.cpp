// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/check_line.h"

#include <cctype>

#include "commands/command_table.h"

line_reading read_check_line(const std::vector<std::string>& words, check_options& options, std::string& error) {
    std::vector<option_declaration> declared = check_option_declarations(options);
    const command_row* row = nullptr;
    // A LOCATION may begin with a minus sign: a latitude south of the equator.
    auto plain_word = [&](const std::string& word) {
        bool wanted = row && static_cast<int>(options.operands.size()) < row->operands;
        return wanted && (isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
    };
    auto plain = [&](const std::string& word, std::string& why) {
        if (!row) {
            row = find_command(word);
            if (!row) why = "unknown command \"" + word + "\": expected " + command_names_text() + " (see --help)";
            options.command = word;
            return row != nullptr;
        }
        if (static_cast<int>(options.operands.size()) < row->operands) {
            options.operands.push_back(word);
            return true;
        }
        why = "unexpected word \"" + word + "\" after " + options.command + " (see --help)";
        return false;
    };
    std::vector<const option_declaration*> given;
    line_reading read = read_command_line(words, declared, plain_word, plain, given, error);
    if (read != line_read) return read;
    for (const option_declaration* option : given) options.given.push_back(option->name);
    if (!row) {
        error = "no command: expected " + command_names_text() + " (see --help)";
        return line_mistake;
    }
    error = command_line_fault(*row, options, declared, given);
    return error.empty() ? line_read : line_mistake;
}
