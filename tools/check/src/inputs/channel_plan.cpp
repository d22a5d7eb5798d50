// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs/channel_plan.h"

#include <cmath>
#include <cstdio>

#include "core/number_text.h"
#include "core/state.h"
#include "files/channel_plan.h"

namespace {

// Starts as the program's plan, so the functions below have a plan before use_plan is called.
channel_plan current = program_plan();

}  // namespace

channel_plan program_plan() {
    channel_plan plan;
    for (const char* channel : program_state::standard_freqs) plan.channels_hz.push_back(channel_on_step(leading_decimal(channel), own_plan_step_hz));
    for (const char* channel : program_state::alternate_freqs) plan.channels_hz.push_back(channel_on_step(leading_decimal(channel), own_plan_step_hz));
    // Made from the finished channel list, so both vectors have the same length and order;
    // is_reserved_channel relies on the shared index.
    for (long hz : plan.channels_hz) plan.reserved.push_back(hz == 145790000 || hz == 145550000);
    return plan;
}

bool read_channel_plan(const std::string& path, long spacing_hz, channel_plan& plan, std::string& error) {
    channel_plan_file file;
    if (!read_channel_plan_file(path.c_str(), file, error)) return false;
    // Reset only after the file has been read, so a failure leaves the caller's plan as it was.
    plan = channel_plan();
    plan.own = false;
    plan.spacing_hz = spacing_hz ? spacing_hz : file.spacing_hz ? file.spacing_hz : 10000;
    plan.step_hz = region_plan_step_hz;
    for (const plan_channel& channel : file.channels) {
        plan.channels_hz.push_back(channel.hz);
        plan.reserved.push_back(channel.reserved);
    }
    return true;
}

void use_plan(const channel_plan& plan) { current = plan; }
// Refers to the plan itself, not a copy: a later use_plan changes what the caller sees.
const channel_plan& plan_in_use() { return current; }

long channel_hz_of(const char* field) { return channel_on_step(leading_decimal(field), static_cast<int32_t>(current.step_hz)); }

long channel_hz_of_mhz(double mhz) { return channel_on_step(mhz, static_cast<int32_t>(current.step_hz)); }

std::string channel_text(long hz) {
    char text[channel_text_size];
    channel_text_of(static_cast<int32_t>(hz), text);
    return text;
}

// Compares exactly, so hz must already be rounded to the plan's step, as channel_hz_of does.
bool in_plan(long hz) {
    for (long channel : current.channels_hz)
        if (channel == hz) return true;
    return false;
}

bool is_reserved_channel(long hz) {
    for (size_t i = 0; i < current.channels_hz.size(); ++i)
        if (current.channels_hz[i] == hz) return current.reserved[i];
    // A channel outside the plan is not reserved.
    return false;
}

channel_relation relation_of(long a_hz, long b_hz) {
    // Tested first, or two servers without a channel would count as the same. With a spacing of
    // 10000, 145010000 and 145020000 are neighbours, while 145010000 and 145030000 are unrelated:
    // the distance must equal the spacing exactly.
    if (a_hz == 0 || b_hz == 0) return relation_none;
    long d = std::labs(a_hz - b_hz);
    if (d == 0) return relation_same;
    return d == current.spacing_hz ? relation_neighbour : relation_none;
}
