// SPDX-License-Identifier: GPL-3.0-or-later
// The channels servers may use: the program's 48 or a plan read from a file, and the
// neighbour relation between them.
#pragma once

#include <string>
#include <vector>

struct channel_plan {
    std::vector<long> channels_hz;  // in the order of the plan
    std::vector<bool> reserved;     // beside channels_hz: never suggested for a new server
    long spacing_hz = 10000;        // neighbours stand this far apart
    long step_hz = 10000;           // a server's channel is rounded to this
    bool own = true;                // the program's plan
};

// The program's plan: the standard channels, then the alternate ones; 145.79 (APRS)
// and 145.55 (MIR/SAREX) reserved.
channel_plan program_plan();

// A plan file, read by the program's reader. Its spacing= line gives the spacing
// unless spacing_hz, when not 0, overrides it; 10 kHz without either. False with a
// message naming the file and line when it cannot be read.
bool read_channel_plan(const std::string& path, long spacing_hz, channel_plan& plan, std::string& error);

// The plan in use by channel_hz_of.
void use_plan(const channel_plan& plan);
const channel_plan& plan_in_use();

// Field 1 read as a number and rounded to the plan's step, in Hz; 0 when it is not a
// channel of the 2-metre band (not a finite number from 144 to 148 MHz).
long channel_hz_of(const char* field);

// The same of a number of MHz.
long channel_hz_of_mhz(double mhz);

// The channel as the list writes it: "145.01", or more decimals when it needs them.
std::string channel_text(long hz);

bool in_plan(long hz);

// Channels of the plan in use on which the check never suggests a new server.
bool is_reserved_channel(long hz);

// Same or neighbour channels; a server without a channel (0) has neither.
enum channel_relation { relation_none, relation_same, relation_neighbour };
channel_relation relation_of(long a_hz, long b_hz);
