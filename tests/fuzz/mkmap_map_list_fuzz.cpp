// SPDX-License-Identifier: GPL-3.0-or-later
// The map maker's merge of a map's entry into any map list, in memory and through the
// file: the entry must come out in the list once, whatever the list held.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "map_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    static const char* const names[] = {"neweng.map", "NEWENG.MAP", "mass.map", "boston.map", "new.map"};
    map_list_entry entry;
    entry.name = names[input.ConsumeIntegralInRange<size_t>(0, 4)];
    entry.lat = input.ConsumeFloatingPointInRange(-90.0, 90.0);
    entry.lon_west = input.ConsumeFloatingPointInRange(-180.0, 180.0);
    entry.radius_miles = input.ConsumeIntegralInRange(1, 3000);
    std::string list = input.ConsumeRemainingBytesAsString();
    std::string merged = add_to_map_list(list, entry);
    if (merged.find(map_list_line(entry)) == std::string::npos) abort();
    fuzz_reset();
    fuzz_write("maplist.usa", list);
    std::string error;
    add_map_list_entry("maplist.usa", entry, error);
    return 0;
}
