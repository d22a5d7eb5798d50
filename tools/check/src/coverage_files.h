// SPDX-License-Identifier: GPL-3.0-or-later
// The coverage as files: a picture over the map (the program's drawing), a KML 2.2
// ground overlay of that picture with the sites and places as placemarks, and a
// GeoTIFF of the figures in the DEM's grid through GDAL. Every file is written whole
// or not at all.
#pragma once

#include <string>

#include "coverage_area.h"

struct coverage_picture {
    const coverage_area* area;
    const server_set* set;
    bool have_config;
    const radio_budget* budget;
};

// What the picture shows, in degrees: the box of a KML LatLonBox (east positive).
struct picture_box {
    double north, south, east, west;
};

// The margin in bands of colour over the map (with --channel each server's colour
// where it is the best one heard, the collision areas hatched), the sites marked, a
// legend and a scale bar; 640 x 480. False with a message when it cannot be drawn
// or written.
bool draw_coverage(const coverage_picture& picture, const std::string& path, picture_box& box, std::string& error);

// The KML of the picture written at image (named in the KML as seen from its
// directory), with the sites and the places.
bool write_coverage_kml(const coverage_picture& picture, const picture_box& box, const std::string& path,
                        const std::string& image, std::string& error);

// Band 1 the clearance ratio, band 2 the path loss in dB, band 3 the margin in dB,
// float32 with NaN where there are none; the metadata names the site, height,
// frequency, k and budget.
bool write_coverage_geotiff(const coverage_area& area, const terrain_settings& settings, const std::string& path,
                            std::string& error);
