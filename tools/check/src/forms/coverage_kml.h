// SPDX-License-Identifier: GPL-3.0-or-later
// The coverage as a KML 2.2 document for Google Earth and GIS tools: its overlay (the
// cells alone) as a GroundOverlay, its legend as a ScreenOverlay, and the site (or the
// servers) and the places as placemarks styled by kind and by verdict; as a KML with
// its pictures beside it, or all in one KMZ archive.
#pragma once

#include <string>

#include "answers/coverage.h"
#include "forms/coverage_overlay.h"

// The KML, naming the overlay's picture image_href and its legend legend_href.
std::string coverage_kml_text(const coverage_area& area, const server_set& set, const coverage_overlay& overlay,
                              const std::string& image_href, const std::string& legend_href);

// The names of the pictures that a KML at path has beside it: NAME-overlay.png and
// NAME-legend.png.
std::string kml_overlay_path(const std::string& path);
std::string kml_legend_path(const std::string& path);

// --kml: the KML at path and its two pictures beside it, each replaced whole; false
// with a message.
bool write_coverage_kml(const coverage_area& area, const server_set& set, const coverage_overlay& overlay,
                        const std::string& path, std::string& error);

// --kmz: doc.kml, files/overlay.png and files/legend.png in one zip archive at path,
// replaced whole; false with a message.
bool write_coverage_kmz(const coverage_area& area, const server_set& set, const coverage_overlay& overlay,
                        const std::string& path, std::string& error);
