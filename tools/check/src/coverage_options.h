// SPDX-License-Identifier: GPL-3.0-or-later
// The options of coverage: its site or channel, the radius, the receivers' antenna
// and the files it writes.
#pragma once

#include <string>
#include <vector>

struct coverage_options {
    std::string site;          // an alias or a LOCATION
    std::string channel;       // --channel MHZ as given; empty: one site
    double channel_mhz = 0;
    double radius_miles = 0;   // 0: where the free-space margin runs out, at most 100
    int rx_height_ft = 30;     // --rx-height
    bool rx_given = false, radius_given = false;
    std::string kml, geotiff;  // --kml, --geotiff
};

// Takes the option words[i] (and its value, moving i past it) when it is one of
// coverage's: 1 when taken, 0 when it is not one of them, -1 with a message when its
// value is bad.
int parse_coverage_option(const std::vector<std::string>& words, size_t& i, coverage_options& options,
                          std::string& error);

// What is missing or misplaced in coverage's options for a command; empty when none.
std::string coverage_usage_error(const std::string& command, const coverage_options& options);
