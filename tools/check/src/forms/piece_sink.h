// SPDX-License-Identifier: GPL-3.0-or-later
// Where a long answer goes as it is made: a stream, or a file being replaced. The text is
// gathered and handed on some 64 KiB at a time, so that a large answer is never held whole.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

struct file_replacement;

struct piece_sink {
    FILE* stream;  // null for the file
    file_replacement* file;
    std::string text;
};

constexpr size_t piece_size = 65536;

// The text gathered so far written on, and cleared.
void hand_on(piece_sink& to);
