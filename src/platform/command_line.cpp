// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/number_text.h"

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

namespace {

std::string number_text(double value) {
    char text[40];
    snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// What a mistake of the option says is expected.
std::string expected_text(const option_declaration& option) {
    if (option.expected) return option.expected;
    std::string range = number_text(option.low) + " to " + number_text(option.high);
    auto decimal = [&](const char* unit) {
        std::string text = option.unit ? option.unit : unit;
        if (option.example) text += std::string(" such as ") + option.example;
        return text + " (" + range + ")";
    };
    switch (option.kind) {
        case option_feet:
            return "whole feet from " + range;
        case option_miles:
            return option.whole ? "whole miles from " + range : decimal("miles");
        case option_mhz:
            return decimal("MHz");
        case option_db:
            return decimal("dB");
        case option_percent:
            return decimal("per cent");
        case option_count:
            return "a whole number from " + range;
        case option_number:
            return decimal("a number");
        case option_file:
            return option.unit ? option.unit : "a file name";
        case option_location:
            return option.unit ? option.unit : "a position";
        case option_word: {
            std::string words;
            for (size_t i = 0; i < option.words.size(); ++i)
                words += std::string(i == 0 ? "" : i + 1 == option.words.size() ? " or " : ", ") + option.words[i];
            return words;
        }
        case option_text:
            break;
    }
    return "a text";
}

bool mistake(const option_declaration& option, const std::string& text, std::string& error) {
    error = "bad value \"" + text + "\" for " + option.name + ": expected " + expected_text(option);
    return false;
}

bool in_range(const option_declaration& option, double value) {
    return (option.above_low ? value > option.low : value >= option.low) && value <= option.high;
}

// A whole number within the range: digits with an optional sign.
bool read_whole(const option_declaration& option, const std::string& text, int& value, std::string& error) {
    int32_t read;
    if (!whole_integer(text.c_str(), read) || !in_range(option, read)) return mistake(option, text, error);
    value = read;
    return true;
}

// A decimal within the range.
bool read_decimal(const option_declaration& option, const std::string& text, double& value, std::string& error) {
    double read;
    if (!whole_decimal(text.c_str(), read) || !std::isfinite(read) || !in_range(option, read))
        return mistake(option, text, error);
    value = read;
    return true;
}

// A name, never empty: an empty one is as good as none.
bool read_name(const option_declaration& option, const std::string& text, std::string& name, std::string& error) {
    if (text.empty()) {
        error = std::string(option.name) + " needs " + expected_text(option);
        return false;
    }
    name = text;
    return true;
}

}  // namespace

bool read_feet(const option_declaration& option, const std::string& text, int& feet, std::string& error) {
    return read_whole(option, text, feet, error);
}

bool read_miles(const option_declaration& option, const std::string& text, double& miles, std::string& error) {
    int whole = 0;
    if (!option.whole) return read_decimal(option, text, miles, error);
    if (!read_whole(option, text, whole, error)) return false;
    miles = whole;
    return true;
}

bool read_mhz(const option_declaration& option, const std::string& text, double& mhz, std::string& error) {
    return read_decimal(option, text, mhz, error);
}

bool read_db(const option_declaration& option, const std::string& text, double& db, std::string& error) {
    return read_decimal(option, text, db, error);
}

bool read_percent(const option_declaration& option, const std::string& text, double& percent, std::string& error) {
    return read_decimal(option, text, percent, error);
}

bool read_count(const option_declaration& option, const std::string& text, int& count, std::string& error) {
    return read_whole(option, text, count, error);
}

bool read_number(const option_declaration& option, const std::string& text, double& value, std::string& error) {
    return read_decimal(option, text, value, error);
}

bool read_file(const option_declaration& option, const std::string& text, std::string& name, std::string& error) {
    return read_name(option, text, name, error);
}

bool read_location(const option_declaration& option, const std::string& text, std::string& location,
                   std::string& error) {
    return read_name(option, text, location, error);
}

bool read_word(const option_declaration& option, const std::string& text, std::string& word, std::string& error) {
    for (const char* taken : option.words)
        if (text == taken) {
            word = text;
            return true;
        }
    return mistake(option, text, error);
}

bool read_option_value(const option_declaration& option, const std::string& text, std::string& error) {
    std::string value;
    bool read = false;
    switch (option.kind) {
        case option_feet:
        case option_count: {
            int whole = 0;
            read = (option.kind == option_feet ? read_feet : read_count)(option, text, whole, error);
            if (read && option.whole_value) *option.whole_value = whole;
            break;
        }
        case option_miles:
        case option_mhz:
        case option_db:
        case option_percent:
        case option_number: {
            double number = 0;
            auto reader = option.kind == option_miles ? read_miles
                          : option.kind == option_mhz ? read_mhz
                          : option.kind == option_db  ? read_db
                          : option.kind == option_percent ? read_percent
                                                          : read_number;
            read = reader(option, text, number, error);
            if (read && option.whole_value) *option.whole_value = static_cast<int>(number);
            if (read && option.number_value) *option.number_value = number;
            break;
        }
        case option_file:
        case option_location:
        case option_word:
        case option_text:
            read = option.kind == option_file       ? read_file(option, text, value, error)
                   : option.kind == option_location ? read_location(option, text, value, error)
                   : option.kind == option_word     ? read_word(option, text, value, error)
                                                    : (value = text, true);
            if (read && option.texts) option.texts->push_back(value);
            if (read && option.text_value) *option.text_value = value;
            break;
    }
    if (read && option.given) *option.given = true;
    return read;
}

const option_declaration* find_option(std::span<const option_declaration> options, const std::string& name) {
    for (const option_declaration& option : options)
        if (name == option.name) return &option;
    return nullptr;
}

std::string option_names_text(const std::vector<const option_declaration*>& options) {
    std::string text;
    for (size_t i = 0; i < options.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == options.size() ? " and " : ", ") + options[i]->name;
    return text;
}

line_reading read_command_line(const std::vector<std::string>& words, std::span<const option_declaration> options,
                               const std::function<bool(const std::string&)>& plain_word,
                               const std::function<bool(const std::string&, std::string&)>& plain,
                               std::vector<const option_declaration*>& given, std::string& error) {
    given.clear();
    for (const option_declaration& option : options) {
        if (option.texts) option.texts->clear();
        if (option.fallback_text && option.text_value) *option.text_value = option.fallback_text;
        if (!option.has_fallback) continue;
        if (option.whole_value) *option.whole_value = static_cast<int>(option.fallback);
        if (option.number_value) *option.number_value = option.fallback;
    }
    std::vector<const char*> names;
    for (const option_declaration& option : options) names.push_back(option.name);
    for (size_t i = 0; i < words.size();) {
        const std::string& word = words[i];
        bool is_option = word.size() > 1 && word[0] == '-' && !plain_word(word);
        std::string value;
        switch (read_command_word(words, i, is_option, names, value, error)) {
            case word_help:
                return line_help;
            case word_version:
                return line_version;
            case word_mistake:
                return line_mistake;
            case word_plain:
                if (!plain(value, error)) return line_mistake;
                continue;
            case word_option:
                break;
        }
        const option_declaration* option = find_option(options, word);
        if (!read_option_value(*option, value, error)) return line_mistake;
        if (std::find(given.begin(), given.end(), option) == given.end()) given.push_back(option);
    }
    for (const option_declaration* option : given) {
        if (!option->needs || find_option(options, option->needs) == nullptr) continue;
        const option_declaration* needed = find_option(options, option->needs);
        if (std::find(given.begin(), given.end(), needed) != given.end()) continue;
        std::vector<const option_declaration*> same;
        for (const option_declaration& other : options)
            if (other.needs && std::string(other.needs) == option->needs) same.push_back(&other);
        error = option_names_text(same) + (same.size() > 1 ? " belong to " : " belongs to ") + option->needs +
                " (see --help)";
        return line_mistake;
    }
    return line_read;
}

std::string options_help(std::span<const option_declaration> options, size_t column) {
    std::string text;
    for (const option_declaration& option : options) {
        std::string head = std::string("  ") + option.name + (option.value_name ? std::string(" ") + option.value_name : "");
        text += head;
        std::string help = option.help ? option.help : "";
        if (help.empty() || head.size() + 1 > column) {
            text += "\n";
            head.clear();
        }
        for (size_t start = 0; start < help.size();) {
            size_t end = help.find('\n', start);
            if (end == std::string::npos) end = help.size();
            text += std::string(column - head.size(), ' ') + help.substr(start, end - start) + "\n";
            head.clear();
            start = end + 1;
        }
    }
    return text;
}
