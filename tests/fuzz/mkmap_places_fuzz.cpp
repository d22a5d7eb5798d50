// SPDX-License-Identifier: GPL-3.0-or-later
// The map maker's place readers on any file: a place list of the user's own, or the
// GeoNames dump (tab-separated) in a box the input picks, with the names in code page
// 437.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "place_sizes.h"
#include "places.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    double west = input.ConsumeFloatingPointInRange(-200.0, 200.0);
    double south = input.ConsumeFloatingPointInRange(-90.0, 90.0);
    double east = west + input.ConsumeFloatingPointInRange(0.0, 40.0);
    double north = south + input.ConsumeFloatingPointInRange(0.0, 40.0);
    fuzz_reset();
    fuzz_write("places.txt", input.ConsumeRemainingBytesAsString());
    std::vector<place> places;
    std::string error;
    if (is_geonames_file("places.txt")) {
        if (read_geonames("places.txt", west, south, east, north, places, error)) size_from_population(places, {});
    } else {
        read_place_list("places.txt", places, error);
    }
    for (const place& p : places) name_to_cp437(p.name, 19);
    return 0;
}
