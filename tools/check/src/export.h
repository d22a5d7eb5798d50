// SPDX-License-Identifier: GPL-3.0-or-later
// Servers and links for GIS tools: GeoJSON (RFC 7946), KML 2.2 or CSV with WKT.
#pragma once

#include <cstdio>
#include <string>

#include "server_set.h"

// The kind marks named as the program names its display modes, joined by "+";
// "other" for none.
std::string kind_name(unsigned marks);

// Writes every placed server as a point and every link between two placed servers as
// a line, each as it is made, to output (out when empty or "-"); a file is replaced
// whole. Returns the exit status.
int export_servers(const server_set& set, const std::string& format, const std::string& output, FILE* out, FILE* err);
