// SPDX-License-Identifier: GPL-3.0-or-later
// A latitude or a longitude written as text, as the companions take positions on
// their command lines and in place lists.
#pragma once

#include <string>

// Reads a latitude or a longitude as the program's files give them (north and west
// positive): a decimal number, optionally followed by its hemisphere letter (N or S,
// W or E; S and E make it negative). False unless the whole text is such a number.
bool parse_coordinate(const std::string& text, bool longitude, double& value);

// Reads "LAT,LON": a latitude and a longitude as parse_coordinate reads them, parted
// by the first comma. False unless both are there.
bool parse_lat_lon(const std::string& text, double& lat, double& lon);
