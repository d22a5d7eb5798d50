// SPDX-License-Identifier: GPL-3.0-or-later
// What every program's command line shares: the version text, a usage mistake's one
// line and status, the working-directory option of the two devices, and the words of
// the companions' command lines: their options, each declared once with the kind of
// its value, which one reader a kind takes and refuses by the same rule everywhere.
#pragma once

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The exit status of a mistake on the command line, as GNU tools have it.
constexpr int usage_status = 2;

// "NAME VERSION" and the licence lines, on standard output or the given stream.
void print_version(const char* program, FILE* out = stdout);

// "PROGRAM: MESSAGE (see PROGRAM --help)" on standard error, then status 2.
[[noreturn]] void usage_mistake(const char* program, const std::string& message);

// Takes --workdir, --workdir=DIR or --workdir DIR at argv[*at], moving *at past what
// it used; DIR is the default working directory when none is given. False when
// argv[*at] is another word.
bool take_workdir_option(int argc, char** argv, int* at, std::string& dir);

// "PROGRAM: MESSAGE" on err; returns usage_status, for a companion to end with.
int report_usage_mistake(const char* program, const std::string& message, FILE* err = stderr);

enum command_word { word_help, word_version, word_option, word_plain, word_mistake };

// Reads the word at words[at] and moves at past it: "--help" or "-h", "--version", an
// option, a plain word, or a mistake. A word that is_option says is one must be one
// of names and have a word after it, its value, which at moves past as well;
// otherwise error says "unknown option WORD (see --help)" or "WORD needs a value (see
// --help)".
command_word read_command_word(const std::vector<std::string>& words, size_t& at, bool is_option,
                               std::span<const char* const> names, std::string& value, std::string& error);

// The kinds of an option's value. Numbers are read by the one reader of numbers
// (core/number_text.h: leading white space and the number, nothing after it); whole
// ones (feet, counts, whole miles) are digits with an optional sign, never a fraction
// or an exponent ("50", not "50.0" or "5e1").
enum option_kind {
    option_feet,      // whole feet
    option_miles,     // statute miles, decimals unless the declaration takes whole ones
    option_mhz,       // megahertz
    option_db,        // decibels: dB, dBi or dBm
    option_percent,   // per cent
    option_count,     // a whole number
    option_number,    // a decimal of another unit, which the declaration names
    option_file,      // a file or directory name, never empty
    option_location,  // a position, never empty, which the geography reads (geo/coordinate_text.h)
    option_word,      // one of the declaration's words
    option_text,      // any text
};

// One option, declared once: its name, the kind and range of its value, its default,
// its help and where its value goes.
struct option_declaration {
    const char* name;        // "--height"
    const char* value_name;  // "FT": the value as the usage writes it
    option_kind kind;
    const char* help;        // its lines in --help, "\n" between them
    double low = 0, high = 0;     // the range of a number, both ends taken
    bool above_low = false;       // the low end itself is not taken
    bool whole = false;           // option_miles: whole miles only
    double fallback = 0;          // the default of a number, when has_fallback
    bool has_fallback = false;
    const char* fallback_text = nullptr;  // the default of a text; null: none
    const char* unit = nullptr;      // what a number is, in a mistake's text: "watts"; null: the kind's
    const char* example = nullptr;   // a value a user might give, in a mistake's text: "25"
    const char* expected = nullptr;  // a mistake's whole "expected ..." text, in place of the kind's
    std::span<const char* const> words = {};  // option_word: the words taken
    const char* needs = nullptr;     // another option that must stand on the line too
    const char* setting = nullptr;   // the key of a setting line that gives the value when the line does not
    // Where the value goes, by the kind: whole_value for feet, counts and whole miles,
    // number_value for the other numbers, text_value for the rest; texts instead when
    // the option may be given more than once, each value appended.
    int* whole_value = nullptr;
    double* number_value = nullptr;
    std::string* text_value = nullptr;
    std::vector<std::string>* texts = nullptr;
    bool* given = nullptr;  // set when the option stands on the line
};

// The readers, one per kind: the value of text as the declaration's kind takes it,
// within its range; false with the mistake in error, naming the option, the value and
// what is expected ("bad value \"-5\" for --height: expected whole feet from 0 to 32767";
// an empty name, which is none: "--png needs a file name").
bool read_feet(const option_declaration& option, const std::string& text, int& feet, std::string& error);
bool read_miles(const option_declaration& option, const std::string& text, double& miles, std::string& error);
bool read_mhz(const option_declaration& option, const std::string& text, double& mhz, std::string& error);
bool read_db(const option_declaration& option, const std::string& text, double& db, std::string& error);
bool read_percent(const option_declaration& option, const std::string& text, double& percent, std::string& error);
bool read_count(const option_declaration& option, const std::string& text, int& count, std::string& error);
bool read_number(const option_declaration& option, const std::string& text, double& value, std::string& error);
bool read_file(const option_declaration& option, const std::string& text, std::string& name, std::string& error);
bool read_location(const option_declaration& option, const std::string& text, std::string& location,
                   std::string& error);
bool read_word(const option_declaration& option, const std::string& text, std::string& word, std::string& error);

// The value of text read by the reader of the option's kind into its target, and the
// option marked given; false with the mistake.
bool read_option_value(const option_declaration& option, const std::string& text, std::string& error);

// The declaration of that name, or null.
const option_declaration* find_option(std::span<const option_declaration> options, const std::string& name);

// The names of the options listed as a sentence: "--a", "--a and --b", "--a, --b and --c".
std::string option_names_text(const std::vector<const option_declaration*>& options);

enum line_reading { line_read, line_help, line_version, line_mistake };

// Reads the words after the program's name by the declarations, their defaults set
// first (and the lists of repeatable ones emptied): each option's value into its target, each other word to plain (which may
// refuse it, with error set). A word that begins with "-" is an option unless
// plain_word says it is a plain one (a negative latitude). "--help" ("-h") and
// "--version" end the reading where they stand. given lists the options that stood
// on the line, each once, in their order. At the end an option whose needs is not
// given is a mistake: "--a and --b belong to --c (see --help)", naming every option
// that needs the same one.
line_reading read_command_line(const std::vector<std::string>& words, std::span<const option_declaration> options,
                               const std::function<bool(const std::string&)>& plain_word,
                               const std::function<bool(const std::string&, std::string&)>& plain,
                               std::vector<const option_declaration*>& given, std::string& error);

// The options' lines of --help: "  NAME VALUE", the help from the column after it
// (on the next line when the name is too long for it), each further help line there.
std::string options_help(std::span<const option_declaration> options, size_t column = 20);
