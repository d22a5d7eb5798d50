// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of packetplan-check read by the options' declarations and the
// table of commands.
#pragma once

#include <string>
#include <vector>

#include "commands/check_options.h"

// Reads the words after the program's name into options: the command, its operands
// and each option; line_help or line_version where those stand, line_mistake with a
// message naming the word at fault and what is expected.
line_reading read_check_line(const std::vector<std::string>& words, check_options& options, std::string& error);
