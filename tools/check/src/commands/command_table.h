// SPDX-License-Identifier: GPL-3.0-or-later
// The planner's commands, one row a command, as ninja keeps its tools: the command's
// name and operands, what it needs read, the options of its own, its forms, its
// routine and its usage lines. The command line's checks, the messages that list the
// commands, the dispatch and --help all come from this table.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "commands/check_options.h"
#include "inputs/check_inputs.h"

struct check_run;

// One usage line of a command and what it answers.
struct command_form {
    const char* usage;  // "channel LOCATION [--height FT]"; null: no second form
    const char* summary;
};

struct command_row {
    const char* name;
    int operands = 0;                // the words after its name (LOCATION, A B or SITE)
    const char* missing = nullptr;   // what it needs when they are missing: "a LOCATION: ..."
    const char* instead = nullptr;   // an option that stands in the operands' place (--channel), or null
    const char* either = nullptr;    // then: what it takes, one or the other: "a SITE or --channel MHZ"
    input_needs needs;               // what the run reads for it
    std::span<const char* const> options = {};  // the options of its own; an option of no row's is every command's
    std::span<const char* const> formats = {};  // the words --format takes, its default first
    int (*run)(const check_run& run) = nullptr;
    std::array<command_form, 2> forms;
};

// Every command, in the order --help and the messages list them.
std::span<const command_row> command_table();

// The row of a command, or null.
const command_row* find_command(const std::string& name);

// The commands as a message lists them: "lint, clashes, ... or export".
std::string command_names_text();

// What is wrong with the command line the row's command was given: operands missing
// or given with their stand-in, a --format the command has no form of, an option of
// other commands (naming the options of the same commands together, and those
// commands); empty when nothing is.
std::string command_line_fault(const command_row& row, const check_options& options,
                               std::span<const option_declaration> declared,
                               const std::vector<const option_declaration*>& given);

// The --help of the planner: the usage, the commands' lines, the options'.
std::string check_usage();
