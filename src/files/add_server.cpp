// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/add_server.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/state.h"
#include "core/text.h"
#include "files/channel_plan.h"
#include "files/server_list.h"
#include "geo/geo.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

const char ctrl_z = 0x1A;

// Blanks the whole top row: the answers echo after their prompts and may reach past
// the 75 columns of the prompts.
void clear_top_row() {
    char blanks[256];
    format_text(blanks, "%*s", static_cast<int>(state.text_cols), "");
    set_text_position(0, 0);
    out_text(blanks);
    set_text_position(0, 0);
}

// Shows a prompt on the top row and reads the answer right after it, up to its
// first blank.
template <size_t N>
void ask(const char* prompt, char (&answer)[N]) {
    clear_top_row();
    out_text(prompt);
    set_text_cursor(0, static_cast<int>(strlen(prompt)));
    read_line(answer, N);
    if (char* blank = strchr(answer, ' ')) *blank = '\0';
}

// Shows a message on the top row and waits for a key, so that it can be read before
// the map is drawn again.
void tell(const char* message) {
    clear_top_row();
    out_text(message);
    int ascii, scan;
    while (!take_key(&ascii, &scan)) {
    }
}

// Tells on the top row why nothing was added.
void refuse(const char* reason) {
    char message[160];
    format_text(message, "%s Nothing was added; press a key.", reason);
    tell(message);
}

// Why the answer cannot be a field of the list; nullptr when it can.
const char* answer_fault(const char* answer) {
    if (!answer[0]) return "An empty answer cannot be stored.";
    if (strlen(answer) > static_cast<size_t>(server_field_length)) return "An answer may hold at most 34 characters.";
    if (contains(answer, "{")) return "An answer may not hold \"{\".";
    return nullptr;
}

// Puts the record line at the end of the list's text, in the line end the list
// already uses: after a line end when its last line has none, and before a Ctrl-Z
// that ends the text, so that the list reads it. The list is replaced whole, so that
// it holds either its old text or the new one. Returns 0 or the system's error number.
int append_record(const char* record) {
    std::string content;
    int error = 0;
    if (!read_whole_file(state.server_path, content, &error) && data_file_exists(state.server_path)) return error;
    const char* line_end = text_line_end(content);
    size_t text_end = content.find(ctrl_z);
    if (text_end == std::string::npos) text_end = content.size();
    std::string addition;
    if (text_end > 0 && content[text_end - 1] != '\n') addition = content[text_end - 1] == '\r' ? "\n" : line_end;
    addition.append(record, strcspn(record, "\n"));
    addition += line_end;
    return replace_file_content(state.server_path, content.substr(0, text_end) + addition + content.substr(text_end));
}

// Whether the cursor stands on a real place: a latitude the Earth has and a grid
// square of field letters A-R, square digits and subsquare letters A-X.
bool cursor_on_earth() {
    if (!(state.cursor_lat >= -90 && state.cursor_lat <= 90)) return false;
    return strlen(state.cursor_grid) == 6 && valid_grid_square(state.cursor_grid);
}

// The channel the record is written on: selected_freq when it is a channel of the
// plan, otherwise (the match-all text of the everything mode) the channel the status
// line shows.
const char* record_channel() {
    for (int table = 0; table < 2; ++table)
        for (int j = 0; j < channels_in_table(table); ++j)
            if (strcmp(channel_at(table, j), state.selected_freq) == 0) return channel_at(table, j);
    return channel_at(state.freq_alternate, state.freq_index);
}

}  // namespace

void add_server_at_cursor() {
    // A list of more records than the table holds could not be loaded again.
    if (state.server_string_count >= 4 * max_server_records)
        return refuse("The list is full: 300 servers.");
    // A grid square off the Earth would make the list unreadable.
    if (!cursor_on_earth()) return tell("The cursor is not on the Earth: move it back onto the map; press a key.");
    // A region's reserved channel (its APRS channel) takes a new server only when the
    // user says so; any key but Y is No.
    if (const char* reserved = reserved_plan_channel(record_channel())) {
        char question[80];
        format_text(question, "%s is reserved. Add here anyway? (Y/N)", reserved);
        clear_top_row();
        out_text(question);
        set_text_cursor(0, static_cast<int>(strlen(question)) + 1);
        int answer = read_key_echo();
        if (answer != 'Y' && answer != 'y') return;
    }
    char record[server_line_size + 40];
    format_text(record, "%s ", record_channel());

    char call[80];
    ask("Enter callsign/alias for new server at this cursor position: ", call);
    if (const char* fault = answer_fault(call)) return refuse(fault);
    append_text(record, call);
    append_text(record, " ");

    char name[80];
    ask("Enter location name for new server: ", name);
    if (const char* fault = answer_fault(name)) return refuse(fault);
    append_text(record, name);
    append_text(record, " [");
    append_text(record, state.cursor_grid);
    // A channel of eight characters and two answers of 34 make at most 88 characters,
    // so the record fits a line of the list.
    append_text(record, "]\n");

    // The question stands on the row below the record; the rest of that row is
    // blanked, so that nothing left there reads as an answer.
    const char* const question_end = " Is that correct? y/n: ";
    int question_length = static_cast<int>(strlen(question_end));
    char question[sizeof record + 256];
    format_text(question, "%s%s%*s", record, question_end, state.text_cols - question_length, "");
    clear_top_row();
    out_text(question);
    set_text_cursor(1, question_length);
    int answer = read_key_echo();
    if (answer != 'Y' && answer != 'y') return;

    if (int error = append_record(record)) {
        char reason[120];
        format_text(reason, "%s: %s.", state.server_path, file_error_text(error));
        return refuse(reason);
    }
    state.list_modified = 1;
    load_servers();
}
