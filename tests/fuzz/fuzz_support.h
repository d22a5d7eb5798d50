// SPDX-License-Identifier: GPL-3.0-or-later
// Common ground of the fuzz targets: the program on the scripted device in a private
// working directory, made fresh for every input, with the end of the program caught.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

// What the fuzz build's end_program throws, after closing the program's files.
struct fuzz_exit {
    int code;
};

// A fresh program state, screen and console, with the scripted device given keys;
// the working directory is the target's own, made at the first call.
void fuzz_reset(const std::string& keys = "");

void fuzz_write(const char* name, const std::string& content);

// A file of the sample data, read once.
const std::string& fuzz_sample(const char* name);

// The first lines of a sample map: its header and a few polylines, quick to draw.
std::string fuzz_small_map(const char* name);

// A key script of up to max_keys keys of the program, chosen by the input.
std::string fuzz_keys(FuzzedDataProvider& input, size_t max_keys);

// What start-up does before the redraw cycle, on the files in the working directory.
void fuzz_start_viewer();

// Runs part of the program until it returns or ends.
template <class F>
void fuzz_run(F part) {
    try {
        part();
    } catch (const fuzz_exit&) {
    }
}
