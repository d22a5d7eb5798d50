// SPDX-License-Identifier: GPL-3.0-or-later
// The coverage as a KML 2.2 document for Google Earth and GIS tools: a ground overlay
// of its picture, and the site (or the servers) and the places as placemarks.
#pragma once

#include <string>

#include "answers/coverage.h"
#include "forms/coverage_picture.h"

// The KML of the picture written at image (named in the KML as seen from its
// directory), replaced whole; false with a message.
bool write_coverage_kml(const coverage_area& area, const server_set& set, const picture_box& box, const std::string& path,
                        const std::string& image, std::string& error);
