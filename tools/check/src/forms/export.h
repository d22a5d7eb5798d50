// SPDX-License-Identifier: GPL-3.0-or-later
// The export's forms: servers and links for GIS tools, as GeoJSON (RFC 7946), KML
// 2.2 or CSV with WKT, each feature written as it is made.
#pragma once

#include <cstdio>
#include <string>

#include "answers/links.h"
#include "inputs/server_set.h"

// The kind marks named as the program names its display modes, joined by "+";
// "other" for none.
std::string kind_name(unsigned marks);

// Writes every placed server as a point and every link of the report between two
// placed servers as a line, each as it is made, to output (out when empty or "-"); a
// file is replaced whole. False with a message when the file cannot be written (the
// standard output's failures are told when it is closed).
bool export_servers(const server_set& set, const link_report& report, const std::string& format,
                    const std::string& output, FILE* out, std::string& error);
