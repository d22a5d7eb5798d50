#include "channel_plan.h"

#include <cmath>
#include <cstdio>

#include "core/number_text.h"
#include "core/state.h"
#include "platform/files.h"

namespace {

channel_plan current = program_plan();

// A number beyond any radio frequency, or none (NaN), gives 0 Hz, as no channel: its
// count of steps would overflow.
long mhz_to_hz(double mhz, long step_hz) {
    double steps = mhz * 1e6 / step_hz;
    if (!(std::fabs(steps) < 1e12)) return 0;
    return std::lround(steps) * step_hz;
}

}  // namespace

channel_plan program_plan() {
    channel_plan plan;
    for (const char* channel : program_state::standard_freqs) plan.channels_hz.push_back(mhz_to_hz(leading_decimal(channel), 10000));
    for (const char* channel : program_state::alternate_freqs) plan.channels_hz.push_back(mhz_to_hz(leading_decimal(channel), 10000));
    return plan;
}

bool read_channel_plan(const std::string& path, long spacing_hz, channel_plan& plan, std::string& error) {
    FILE* file = open_data_file(path.c_str(), "r");
    if (!file) {
        error = "cannot read the channel plan " + path;
        return false;
    }
    plan = channel_plan();
    plan.own = false;
    plan.spacing_hz = spacing_hz;
    plan.step_hz = 100;  // 0.1 kHz holds 12.5 kHz channels exactly
    char line[256];
    int number = 0;
    bool more = true;
    while (more) {
        more = read_text_line(file, line, sizeof line);
        ++number;
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        size_t hash = text.find('#');
        if (hash != std::string::npos) text.resize(hash);
        const char* end = nullptr;
        double mhz = leading_decimal(text.c_str(), &end);
        bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
        if (blank) continue;
        if (end == text.c_str() || std::string(end).find_first_not_of(" \t\r\n") != std::string::npos || mhz <= 0) {
            fclose(file);
            error = path + ":" + std::to_string(number) + ": expected a channel in MHz such as 144.8125, not \"" + text + "\"";
            return false;
        }
        plan.channels_hz.push_back(mhz_to_hz(mhz, plan.step_hz));
    }
    fclose(file);
    if (plan.channels_hz.empty()) {
        error = "the channel plan " + path + " names no channel";
        return false;
    }
    return true;
}

void use_plan(const channel_plan& plan) { current = plan; }
const channel_plan& plan_in_use() { return current; }

long channel_hz_of(const char* field) { return mhz_to_hz(leading_decimal(field), current.step_hz); }

std::string channel_text(long hz) {
    char text[32];
    for (int decimals = 2; decimals < 4; ++decimals) {
        snprintf(text, sizeof text, "%.*f", decimals, hz / 1e6);
        if (mhz_to_hz(leading_decimal(text), 100) == hz) return text;
    }
    snprintf(text, sizeof text, "%.4f", hz / 1e6);
    return text;
}

bool in_plan(long hz) {
    for (long channel : current.channels_hz)
        if (channel == hz) return true;
    return false;
}

bool is_reserved_channel(long hz) { return hz == 145790000 || hz == 145550000; }

channel_relation relation_of(long a_hz, long b_hz) {
    long d = std::labs(a_hz - b_hz);
    if (d == 0) return relation_same;
    return d == current.spacing_hz ? relation_neighbour : relation_none;
}
