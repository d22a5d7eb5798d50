// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <cstring>
#include <string>

#include "core/state.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "program/key_poll.h"
#include "program/startup.h"
#include "screens/greeting.h"

namespace {

// Writes a line centred on its row, its final "\n" counted in its length.
void centred_line(int row, const std::string& line) {
    set_text_position(row, state.text_cols / 2 - static_cast<int>(line.size()) / 2);
    out_text(line.c_str());
}

std::string formatted(const char* format, const char* value) {
    std::string line(strlen(format) + strlen(value), '\0');
    snprintf(line.data(), line.size() + 1, format, value);
    line.resize(strlen(line.c_str()));
    return line;
}

// Scrolls the joke line one column to the left every 125 ms on row 21 until a key
// is read; text leaving at the left comes back in from the right edge.
void scroll_joke() {
    char joke[sizeof state.joke_line];
    copy_text(joke, state.joke_line);
    int length = static_cast<int>(strlen(joke));
    int n = 1;
    do {
        poll_keyboard();
        const char* shown = joke;
        if (n >= 79 - length) {
            int k = n - 79 + length;
            shown = joke + k;
            char head[sizeof joke];
            snprintf(head, sizeof head, "%.*s", k + 1, joke);
            set_text_position(21, state.text_cols - n + 79 - length);
            out_text(head);
        }
        char text[sizeof joke];
        copy_text(text, shown);
        if (char* cr = strchr(text, '\r')) *cr = ' ';
        set_text_position(21, state.text_cols - static_cast<int>(strlen(text)) - n);
        out_text(text);
        ++n;
        wait_clock(125);
        if (n == 79) n = 0;
    } while (!state.key_ready);
}

}  // namespace

void show_splash(const char* program_name) {
    int kept = set_text_color(13);
    centred_line(15, formatted("Welcome to %s\n", program_name));
    centred_line(16, "By Haldrick\n");
    centred_line(17, formatted("Version  %s\n", state.version_text));
    centred_line(18, formatted("Ready to load the %s map file.\n", state.map_path));
    make_greeting();
    centred_line(19, state.greeting_line);
    set_text_color(kept);
    set_text_cursor(state.text_rows - 1, 0);
    console_print("Type RETURN to continue: ");
    scroll_joke();
}
