// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "draw/cp437.h"
#include "platform/device.h"
#include "platform/screen.h"
#include "platform/screen_texts.h"

namespace {

const int console_colour = 7;
int cursor_row = 0, cursor_col = 0;

void new_line() {
    cursor_col = 0;
    if (cursor_row < screen_rows - 1)
        ++cursor_row;
    else
        scroll_cells_up(0, 0, screen_rows - 1, screen_cols - 1);
}

void put_char(unsigned char ch) {
    if (ch == '\n') {
        new_line();
    } else if (ch == '\r') {
        cursor_col = 0;
    } else if (ch == '\b') {
        if (cursor_col > 0) --cursor_col;
    } else {
        paint_cell(cursor_row, cursor_col, ch, console_colour);
        if (++cursor_col == screen_cols) new_line();
    }
}

void put_text(const char* text) {
    std::string mirror;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        put_char(*p);
        if (*p == '\n' || *p == '\r' || *p == '\b')
            mirror += static_cast<char>(*p);
        else
            append_utf8(mirror, *p);
    }
    fputs(mirror.c_str(), stderr);
    fflush(stderr);
}

int wait_key() {
    int ascii, scan;
    while (!device_next_key(&ascii, &scan)) {
    }
    forget_screen_texts();
    return ascii;
}

}  // namespace

void set_text_cursor(int row, int col) {
    cursor_row = row < 0 ? 0 : row >= screen_rows ? screen_rows - 1 : row;
    cursor_col = col < 0 ? 0 : col >= screen_cols ? screen_cols - 1 : col;
}

void console_print(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    put_text(text);
}

int read_key_echo() {
    int ascii = wait_key();
    if (ascii != 0) {
        const char echo[2] = {static_cast<char>(ascii), '\0'};
        put_text(echo);
    }
    return ascii;
}

void read_line(char* buffer, int size) {
    int length = 0;
    for (;;) {
        int ascii = wait_key();
        if (ascii == '\r') break;
        if (ascii == '\b') {
            if (length > 0) {
                --length;
                put_text("\b \b");
            }
        } else if (ascii >= ' ' && length < size - 1) {
            buffer[length++] = static_cast<char>(ascii);
            const char echo[2] = {static_cast<char>(ascii), '\0'};
            put_text(echo);
        }
    }
    buffer[length] = '\0';
    put_text("\n");
}

void console_clear() {
    blank_screen();
    cursor_row = cursor_col = 0;
}

void reset_console() { cursor_row = cursor_col = 0; }
