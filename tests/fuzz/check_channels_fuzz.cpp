// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check with any --channels plan file: the ranking of its channels for a
// new server and the clashes of a small list on it, at the spacing the input picks.
#include <cstdio>
#include <string>
#include <vector>

#include "commands/run_check.h"
#include "fuzz_support.h"

namespace {

const char* const servers =
    "144.8000 A-BBS Here [JO22jb]\n"
    "144.8125 B-node There [JO22jc]{0/200}~N1~\n"
    "144.825 C-BBS Beyond <5210.00/00430.00>*~N1~\n"
    "145.01 D-BBS Far [FN42aa]\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    static const char* const spacings[] = {"10", "12.5", "25", "0.1"};
    const char* spacing = spacings[input.ConsumeIntegralInRange<size_t>(0, 3)];
    bool rank = input.ConsumeBool();
    fuzz_reset();
    fuzz_write("twometer.pln", servers);
    fuzz_write("plan.txt", input.ConsumeRemainingBytesAsString());
    std::vector<std::string> words = {"--channels", "plan.txt", "--spacing", spacing, "--format", "json"};
    if (rank) {
        words.insert(words.end(), {"channel", "JO22jb"});
    } else {
        words.push_back("clashes");
    }
    static FILE* out = fopen("/dev/null", "w");
    fuzz_run([&] { run_check(words, out, out); });
    return 0;
}
