// SPDX-License-Identifier: GPL-3.0-or-later
// A latitude or a longitude written as text, as the companions take positions on
// their command lines and in place lists.
#pragma once

#include <string>

// Reads a latitude or a longitude as the program's files give them (north and west
// positive): a decimal number, optionally followed by its hemisphere letter (N or S,
// W or E; S and E make it negative). False unless the whole text is such a number.
bool parse_coordinate(const std::string& text, bool longitude, double& value);
