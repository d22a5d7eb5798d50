// SPDX-License-Identifier: GPL-3.0-or-later
// Place names: reading the GeoNames dump and place lists of the user's own.
#pragma once

#include <string>
#include <vector>

struct place {
    std::string name;  // code page 437, no comma
    double lat = 0;
    double lon = 0;  // east positive
    double population = 0;
    std::string feature;  // GeoNames feature code (PPL, PPLA, ...); empty in a place list
    std::string country;  // ISO code, and the first-level division (a US state: MA)
    std::string admin1;
    int size = 0;  // the view radius in miles from which the name is written
};

// Places of the GeoNames tab-separated dump (cities500.txt and its kin) between the
// latitudes and longitudes given (east positive; west may be below -180 or east above
// 180 for a box across the date line). Populated places only, without the sections of
// cities and the historical, abandoned and destroyed ones.
bool read_geonames(const std::string& path, double west, double south, double east, double north,
                   std::vector<place>& places, std::string& error);

// A place list of the user's own: lines of name,lat,lon,size (latitude north and
// longitude west positive as in the program's files, or with N/S/E/W after the
// number); lines starting with "#" and a heading line are skipped.
bool read_place_list(const std::string& path, std::vector<place>& places, std::string& error);

// Whether the file looks like the GeoNames dump (tab-separated, 19 columns).
bool is_geonames_file(const std::string& path);

// A UTF-8 name in code page 437: letters the code page lacks lose their accents, other
// characters become "?"; commas (which end a name in a map file) become blanks, and
// the name is cut to the length given.
std::string name_to_cp437(const std::string& utf8, size_t max_length);

