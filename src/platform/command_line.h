// SPDX-License-Identifier: GPL-3.0-or-later
// What every program's command line shares: the version text, a usage mistake's one
// line and status, the working-directory option of the two devices, and the words of
// the companions' command lines.
#pragma once

#include <cstdio>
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
