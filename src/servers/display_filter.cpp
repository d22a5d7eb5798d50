// SPDX-License-Identifier: GPL-3.0-or-later
#include "servers/display_filter.h"

#include <cstdio>
#include <cstring>

#include "core/number_text.h"
#include "core/state.h"
#include "core/text.h"
#include "files/channel_plan.h"
#include "files/server_record.h"
#include "servers/symbols.h"

namespace {

// In a LAN mode, a record with a link list takes part in the link plot; one without
// is shown as the mode's plain form would show it.
server_choice lan_member(const char* location) { return contains(location, "~") ? server_show_and_link : server_show; }

// The record's four fields joined by single blanks; returns the length.
size_t join_fields(int32_t index, char* line) {
    size_t length = 0;
    for (int f = 0; f < 4; ++f) {
        if (f > 0) line[length++] = ' ';
        size_t n = strnlen(state.server_table[index + f], sizeof state.server_table[0] - 1);
        memcpy(line + length, state.server_table[index + f], n);
        length += n;
    }
    line[length] = '\0';
    return length;
}

void prepare_delta() {
    if (!contains(state.filter_mode, "DELTA")) {
        state.delta_low_text[0] = state.delta_high_text[0] = '\0';
        return;
    }
    double channel = leading_decimal(state.selected_freq);
    if (!state.plan_count) {
        state.delta_low = static_cast<float>(channel - 0.01);
        state.delta_high = static_cast<float>(channel + 0.01);
        format_text(state.delta_low_text, "%3.2f", static_cast<double>(state.delta_low));
        format_text(state.delta_high_text, "%3.2f", static_cast<double>(state.delta_high));
        return;
    }
    // A region's neighbours stand the plan's spacing away, written as its channels
    // are; the match-all text of the everything mode has none.
    int32_t hz = 0;
    state.delta_low_text[0] = state.delta_high_text[0] = '\0';
    if (!channel_hz_of_mhz(channel, hz)) return;
    char text[channel_text_size];
    channel_text_of(hz - state.plan_spacing_hz, text);
    copy_text(state.delta_low_text, text);
    channel_text_of(hz + state.plan_spacing_hz, text);
    copy_text(state.delta_high_text, text);
    state.delta_low = static_cast<float>((hz - state.plan_spacing_hz) / 1e6);
    state.delta_high = static_cast<float>((hz + state.plan_spacing_hz) / 1e6);
}

// The words of the filter mode that the choice of each record tests; the mode is the
// same for every record of a pass, so they are found once.
struct mode_words {
    bool lan, delta, yccc, switches, node, lighthouse, bbs;
};

mode_words words_of(const char* mode) {
    return {contains(mode, "LAN"),  contains(mode, "DELTA"),      contains(mode, "YCCC"), contains(mode, "switch"),
            contains(mode, "node"), contains(mode, "lighthouse"), contains(mode, "BBS")};
}

server_choice select_server_in(const mode_words& mode, int32_t index) {
    const char* channel = state.server_table[index];
    const char* kind = state.server_table[index + 1];
    const char* name = state.server_table[index + 2];
    const char* location = state.server_table[index + 3];
    bool lan = mode.lan;
    unsigned marks = kind_marks(kind);

    if (mode.delta && (contains(channel, state.selected_freq) || contains(channel, state.delta_low_text) ||
                       contains(channel, state.delta_high_text)))
        return server_show;
    if (!mode.yccc && !mode.switches && !mode.node && !mode.bbs && !mode.lighthouse &&
        contains(channel, state.selected_freq))
        return server_show;
    if (mode.yccc && (marks & kind_yccc)) return server_show;
    if (mode.switches && !lan && (marks & kind_switch)) return server_show;
    if (mode.switches && lan && ((marks & kind_switch) || (kind[0] == 'I' && kind[1] == 'P')))
        return lan_member(location);
    if (mode.node && lan && (marks & kind_node) && !contains(name, "<APRS>") && !contains(location, "(KA"))
        return lan_member(location);
    if (mode.node && !lan && (marks & kind_node)) return server_show;
    if (mode.lighthouse && (marks & kind_lighthouse)) return server_show;
    if (mode.bbs && !lan && (marks & kind_bbs)) return server_show;
    if (mode.bbs && lan && (marks & kind_bbs)) return lan_member(location);
    return server_skip;
}

}  // namespace

server_choice select_server(int32_t index) { return select_server_in(words_of(state.filter_mode), index); }

void draw_servers() {
    prepare_delta();
    state.link_lines_length = 0;
    char server_line[4 * 34 + 3 + 2];
    mode_words mode = words_of(state.filter_mode);
    for (int32_t i = 0; i < state.server_string_count; i += 4) {
        server_choice choice = select_server_in(mode, i);
        if (choice == server_skip) continue;
        size_t length = join_fields(i, server_line);
        if (choice == server_show_and_link && state.link_file &&
            state.link_lines_length + length + 1 <= sizeof state.link_lines) {
            memcpy(state.link_lines + state.link_lines_length, server_line, length);
            state.link_lines_length += static_cast<int32_t>(length);
            state.link_lines[state.link_lines_length++] = '\n';
        }
        draw_server(i, server_line);
    }
}
