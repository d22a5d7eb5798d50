// SPDX-License-Identifier: GPL-3.0-or-later
// What every program's command line shares: the version text, a usage mistake's one
// line and status, and the working-directory option of the two devices.
#pragma once

#include <cstdio>
#include <string>

// "NAME VERSION" and the licence lines, on standard output or the given stream.
void print_version(const char* program, FILE* out = stdout);

// "PROGRAM: MESSAGE (see PROGRAM --help)" on standard error, then status 2.
[[noreturn]] void usage_mistake(const char* program, const std::string& message);

// Takes --workdir, --workdir=DIR or --workdir DIR at argv[*at], moving *at past what
// it used; DIR is the default working directory when none is given. False when
// argv[*at] is another word.
bool take_workdir_option(int argc, char** argv, int* at, std::string& dir);
