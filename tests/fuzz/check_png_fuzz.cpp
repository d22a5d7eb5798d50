// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check --png on any server list: the clashes or the out-of-reach links
// drawn over a small map around home, and the picture written.
#include <cstdio>
#include <string>
#include <vector>

#include "check.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    bool clashes = input.ConsumeBool();
    fuzz_reset();
    fuzz_write("plan.ini", "FN42li {0/35} neweng.map\n");
    fuzz_write("neweng.map", fuzz_small_map("neweng.map"));
    fuzz_write("twometer.pln", input.ConsumeRemainingBytesAsString());
    std::vector<std::string> words = {clashes ? "clashes" : "links", "--png", "findings.png"};
    static FILE* out = fopen("/dev/null", "w");
    fuzz_run([&] { run_check(words, out, out); });
    return 0;
}
