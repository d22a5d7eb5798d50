// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/channel_plan.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/number_text.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/console.h"
#include "platform/end.h"
#include "platform/files.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* skip_blanks(const char* p) {
    while (*p && is_blank(*p)) ++p;
    return p;
}

// The word at p, up to the next blank.
std::string word_at(const char* p) {
    const char* end = p;
    while (*end && !is_blank(*end)) ++end;
    return std::string(p, end);
}

std::string line_name(const char* path, int number) { return std::string(path) + ":" + std::to_string(number) + ": "; }

// One line of a plan file, its comment cut off; "" or the reason it is no line of a
// plan.
std::string read_plan_line(const char* text, channel_plan_file& plan, bool& spacing_seen) {
    const char* p = skip_blanks(text);
    if (!*p) return "";
    if (strncmp(p, "spacing=", 8) == 0) {
        std::string value = word_at(p + 8);
        const char* end = nullptr;
        double khz = leading_decimal(value.c_str(), &end);
        if (spacing_seen) return "a second spacing= line";
        if (end == value.c_str() || *end || *skip_blanks(p + 8 + value.size()) || !(khz > 0 && khz <= 1000))
            return "expected spacing=KHZ with kHz above 0 and up to 1000, such as spacing=12.5, not \"" +
                   std::string(p) + "\"";
        spacing_seen = true;
        plan.spacing_hz = static_cast<int32_t>(std::lround(khz * 10) * 100);
        if (plan.spacing_hz == 0) return "the spacing " + value + " kHz is below the 0.1 kHz the channels are held to";
        return "";
    }
    std::string number = word_at(p);
    const char* end = nullptr;
    double mhz = leading_decimal(number.c_str(), &end);
    if (end == number.c_str() || *end)
        return "expected a channel in MHz such as 144.8125, not \"" + std::string(p) + "\"";
    plan_channel channel{0, false, number};
    if (!channel_hz_of_mhz(mhz, channel.hz))
        return "the channel " + number + " is not in the 2-metre band, 144 to 148 MHz";
    const char* rest = skip_blanks(p + number.size());
    if (*rest) {
        std::string mark = word_at(rest);
        if (mark != "reserved" || *skip_blanks(rest + mark.size()))
            return "after the channel only \"reserved\" may follow, not \"" + std::string(rest) + "\"";
        channel.reserved = true;
    }
    for (const plan_channel& earlier : plan.channels) {
        if (earlier.hz == channel.hz) {
            char twice[channel_text_size];
            channel_text_of(channel.hz, twice);
            return std::string("the channel ") + twice + " stands in the plan twice";
        }
    }
    plan.channels.push_back(channel);
    return "";
}

}  // namespace

bool channel_hz_of_mhz(double mhz, int32_t& hz) {
    if (!(mhz >= lowest_channel_mhz && mhz <= highest_channel_mhz)) return false;
    hz = static_cast<int32_t>(std::lround(mhz * 1e4) * 100);
    return true;
}

int32_t channel_on_step(double mhz, int32_t step_hz) {
    int32_t hz = 0;
    if (!channel_hz_of_mhz(mhz, hz)) return 0;
    return static_cast<int32_t>(std::lround(mhz * 1e6 / static_cast<double>(step_hz)) * step_hz);
}

int32_t record_channel_hz(const char* field) {
    return channel_on_step(leading_decimal(field), state.plan_count ? region_plan_step_hz : own_plan_step_hz);
}

void channel_text_of(int32_t hz, char (&text)[channel_text_size]) {
    for (int decimals = 2; decimals < 4; ++decimals) {
        format_text(text, "%.*f", decimals, hz / 1e6);
        if (std::lround(leading_decimal(text) * 1e4) * 100 == hz) return;
    }
    format_text(text, "%.4f", hz / 1e6);
}

bool read_channel_plan_file(const char* path, channel_plan_file& plan, std::string& error) {
    plan = channel_plan_file();
    int open_error = 0;
    FILE* file = open_data_file(path, "r", &open_error);
    if (!file) {
        error = std::string("cannot read the channel plan ") + path + ": " + file_error_text(open_error);
        return false;
    }
    char line[longest_plan_line + 2];
    int number = 0;
    bool spacing_seen = false;
    for (bool more = true; more;) {
        errno = 0;
        more = read_text_line(file, line, sizeof line);
        if (ferror(file)) {
            int read_error = errno;
            fclose(file);
            error = std::string("cannot read the channel plan ") + path + ": " + file_error_text(read_error);
            return false;
        }
        if (!more && !line[0]) break;
        ++number;
        size_t length = strlen(line);
        bool whole = length > 0 && line[length - 1] == '\n';
        if (!whole && (more || length > static_cast<size_t>(longest_plan_line))) {
            fclose(file);
            error = line_name(path, number) + "the line is longer than " + std::to_string(longest_plan_line) +
                    " characters";
            return false;
        }
        if (whole) line[length - 1] = '\0';
        if (char* hash = strchr(line, '#')) *hash = '\0';
        std::string fault = read_plan_line(line, plan, spacing_seen);
        if (!fault.empty()) {
            fclose(file);
            error = line_name(path, number) + fault;
            return false;
        }
    }
    fclose(file);
    if (plan.channels.empty()) {
        error = std::string("the channel plan ") + path + " names no channel";
        return false;
    }
    return true;
}

void load_channel_plan() {
    if (!state.channel_plan_path[0]) return;
    channel_plan_file plan;
    std::string error;
    if (state.channel_plan_path_cut)
        error = "the channels= file name is longer than " + std::to_string(sizeof state.channel_plan_path - 1) +
                " characters";
    else if (read_channel_plan_file(state.channel_plan_path, plan, error) && plan.channels.size() > most_plan_channels)
        error = std::string("the channel plan ") + state.channel_plan_path + " holds " +
                std::to_string(plan.channels.size()) + " channels; the frequency plan shows at most " +
                std::to_string(most_plan_channels);
    if (!error.empty()) {
        console_print("%s (named in %s).\n", error.c_str(), state.config_path);
        end_program(1);
    }
    state.plan_count = static_cast<int16_t>(plan.channels.size());
    for (int i = 0; i < state.plan_count; ++i) {
        channel_text_of(plan.channels[i].hz, state.plan_freqs[i]);
        state.plan_reserved[i] = plan.channels[i].reserved;
        // as the file writes it where that fits, else as the program writes it
        const std::string& written = plan.channels[i].written;
        copy_text(state.plan_written[i], written.size() < sizeof state.plan_written[i] ? written.c_str()
                                                                                      : state.plan_freqs[i]);
    }
    if (plan.spacing_hz) state.plan_spacing_hz = plan.spacing_hz;
}

void start_on_first_open_channel() {
    int place = 0;
    while (place < state.plan_count && state.plan_reserved[place]) ++place;
    if (place == state.plan_count) place = 0;
    state.freq_alternate = place >= channels_in_table(0);
    state.freq_index = static_cast<int16_t>(state.freq_alternate ? place - channels_in_table(0) : place);
    copy_text(state.selected_freq, channel_at(state.freq_alternate, state.freq_index));
}

const char* reserved_plan_channel(const char* channel) {
    for (int i = 0; i < state.plan_count; ++i)
        if (state.plan_reserved[i] && strcmp(state.plan_freqs[i], channel) == 0) return state.plan_written[i];
    return nullptr;
}

int channels_in_table(int table) {
    if (!state.plan_count) return table ? 23 : 25;
    int standard = state.plan_count < 25 ? state.plan_count : 25;
    return table ? state.plan_count - standard : standard;
}

const char* channel_at(int table, int index) {
    if (!state.plan_count) return table ? program_state::alternate_freqs[index] : program_state::standard_freqs[index];
    return state.plan_freqs[table ? 25 + index : index];
}
