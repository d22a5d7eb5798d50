// SPDX-License-Identifier: GPL-3.0-or-later
// The headless device's command-line options, one a line of the input. Key scripts
// are read from the working directory only: a name with "/", or "-" for standard
// input, would read what the fuzzer has no business reading or wait for a terminal.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/device_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_reset();
    std::vector<std::string> words = {"packetplan-headless"};
    std::string text(reinterpret_cast<const char*>(data), size), word;
    for (char c : text) {
        if (c == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    for (size_t i = 1; i + 1 < words.size(); ++i)
        if (words[i] == "--keys" && (words[i + 1] == "-" || words[i + 1].find('/') != std::string::npos)) return 0;
    fuzz_write("keys", "key Space\ntype abc\nwait 10\nsnap x\n");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string error;
    script_read_options(static_cast<int>(words.size()), argv.data(), error);
    return 0;
}
