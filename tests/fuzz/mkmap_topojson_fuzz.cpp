// SPDX-License-Identifier: GPL-3.0-or-later
// The map maker's TopoJSON reader on any file: the shared arcs (borders) or the
// outlines of the object the input names, with or without the arcs of another left
// out.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "topojson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    static const char* const objects[] = {"counties", "states", "nation", "countries", "land"};
    std::string object = objects[input.ConsumeIntegralInRange<size_t>(0, 4)];
    std::string except = input.ConsumeBool() ? objects[input.ConsumeIntegralInRange<size_t>(0, 4)] : "";
    arc_choice choice = input.ConsumeBool() ? arc_choice::shared : arc_choice::outline;
    fuzz_reset();
    fuzz_write("layer.json", input.ConsumeRemainingBytesAsString());
    std::vector<degree_line> lines;
    std::string error;
    read_topojson("layer.json", {object}, choice, except, lines, error);
    return 0;
}
