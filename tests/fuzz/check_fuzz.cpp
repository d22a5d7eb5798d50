// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check on any server list: lint, clashes, links, channel and export, in
// each of their formats, as the command line gives them.
#include <cstdio>
#include <string>
#include <vector>

#include "commands/run_check.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    static const std::vector<std::vector<std::string>> commands = {
        {"lint"}, {"clashes"}, {"links"}, {"channel", "FN42ab"}, {"channel", "42.36,71.06", "--height", "200"},
        {"export"}};
    static const char* const formats[] = {"text", "csv", "json"};
    static const char* const exports[] = {"geojson", "kml", "csv", "html"};
    size_t command = input.ConsumeIntegralInRange<size_t>(0, commands.size() - 1);
    size_t format = input.ConsumeIntegralInRange<size_t>(0, commands[command][0] == "export" ? 3 : 2);
    fuzz_reset();
    fuzz_write("twometer.pln", input.ConsumeRemainingBytesAsString());
    std::vector<std::string> words = {"--format", commands[command][0] == "export" ? exports[format] : formats[format]};
    words.insert(words.end(), commands[command].begin(), commands[command].end());
    static FILE* out = fopen("/dev/null", "w");
    fuzz_run([&] { run_check(words, out, out); });
    return 0;
}
