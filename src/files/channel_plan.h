// SPDX-License-Identifier: GPL-3.0-or-later
// Channel plans: the reader of a region's plan file, which the program and the
// planner share, and the plan the program uses: its own 48 channels, or the region's
// plan that plan.ini names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A channel is a frequency of the 2-metre band in MHz, from 144 to 148 (Regions 2 and
// 3; Region 1's band ends at 146), held to 100 Hz, which holds 12.5 kHz channels
// exactly.
constexpr double lowest_channel_mhz = 144;
constexpr double highest_channel_mhz = 148;

// The most channels the program's frequency plan shows.
constexpr int most_plan_channels = 48;

// The longest line of a plan file, its line end not counted.
constexpr int longest_plan_line = 200;

// A channel text, "144.91" or "144.8125", and its end.
constexpr int channel_text_size = 9;

struct plan_channel {
    int32_t hz;
    bool reserved;        // marked "reserved": never suggested for a new server
    std::string written;  // the channel as the file writes it ("144.800")
};

struct channel_plan_file {
    std::vector<plan_channel> channels;  // in the order of the file
    int32_t spacing_hz = 0;              // the file's spacing= line; 0 without one
};

// The channel of a value in MHz: true, with hz rounded to 100 Hz, for a finite value
// from 144 to 148; false for any other.
bool channel_hz_of_mhz(double mhz, int32_t& hz);

// A server's channel is its field 1 rounded to its plan's step: 10 kHz in the
// program's own plan, 0.1 kHz in a region's, which holds 12.5 kHz channels exactly.
constexpr int32_t own_plan_step_hz = 10000;
constexpr int32_t region_plan_step_hz = 100;

// A value in MHz of the band rounded to a plan's step, in Hz; 0 for any other value
// (not a finite number from 144 to 148 MHz).
int32_t channel_on_step(double mhz, int32_t step_hz);

// The channel of a record whose field 1 is field in the plan the program uses, its
// own or a region's: field 1's leading number rounded to the plan's step.
int32_t record_channel_hz(const char* field);

// The text of a channel as the lists write it: two decimals, or three or four when
// it needs them.
void channel_text_of(int32_t hz, char (&text)[channel_text_size]);

// Reads a plan file: one channel in MHz a line, "reserved" after it for a channel
// never suggested, an optional line spacing=KHZ, "#" starting a comment. False with a
// message naming the file, and the line at fault, when it cannot be read or a line is
// not a channel of the band.
bool read_channel_plan_file(const char* path, channel_plan_file& plan, std::string& error);

// Reads the plan that plan.ini named (channel_plan_path) into the plan fields of the
// state; ends the program with exit code 1, saying why, when it cannot be used. No
// plan named: the program's own stays in use.
void load_channel_plan();

// The channel the program starts on: the first of a region's plan that is not
// reserved (its first when all are), or the first of the program's own plan. Sets the
// current channel and selected_freq.
void start_on_first_open_channel();

// When channel (a channel text as channel_at gives it) is a reserved channel of a
// region's plan, that channel as the plan file writes it; otherwise nullptr. The
// program's own plan marks none.
const char* reserved_plan_channel(const char* channel);

// The channels of the plan in use, as the frequency plan shows them: table 0 the
// standard channels or a region's first 25, table 1 the alternate channels or the
// region's others.
int channels_in_table(int table);
const char* channel_at(int table, int index);
