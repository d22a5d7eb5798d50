// The channels servers may use: the program's 48 or a plan read from a file, and the
// neighbour relation between them.
#pragma once

#include <string>
#include <vector>

struct channel_plan {
    std::vector<long> channels_hz;  // in the order of the plan
    long spacing_hz = 10000;        // neighbours stand this far apart
    long step_hz = 10000;           // a server's channel is rounded to this
    bool own = true;                // the program's plan
};

// The program's plan: the standard channels, then the alternate ones.
channel_plan program_plan();

// A plan file: one channel in MHz a line, "#" starting a comment. False with a
// message naming the file and line when it cannot be read.
bool read_channel_plan(const std::string& path, long spacing_hz, channel_plan& plan, std::string& error);

// The plan in use by channel_hz_of.
void use_plan(const channel_plan& plan);
const channel_plan& plan_in_use();

// Field 1 read as a number and rounded to the plan's step, in Hz.
long channel_hz_of(const char* field);

// The channel as the list writes it: "145.01", or more decimals when it needs them.
std::string channel_text(long hz);

bool in_plan(long hz);

// Channels on which the check never suggests a new server: APRS and MIR/SAREX.
bool is_reserved_channel(long hz);

enum channel_relation { relation_none, relation_same, relation_neighbour };
channel_relation relation_of(long a_hz, long b_hz);
