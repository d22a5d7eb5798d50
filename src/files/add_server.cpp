#include "files/add_server.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/state.h"
#include "core/text.h"
#include "files/server_list.h"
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

// Tells on the top row why nothing was added, and waits for a key so that it can be
// read before the map is drawn again.
void refuse(const char* reason) {
    clear_top_row();
    char message[120];
    format_text(message, "%s Nothing was added; press a key.", reason);
    out_text(message);
    do poll_keyboard();
    while (!state.key_ready);
}

// Why the answer cannot be a field of the list; nullptr when it can.
const char* answer_fault(const char* answer) {
    if (!answer[0]) return "An empty answer cannot be stored.";
    if (strlen(answer) > static_cast<size_t>(server_field_length)) return "An answer may hold at most 34 characters.";
    if (contains(answer, "{")) return "An answer may not hold \"{\".";
    return nullptr;
}

// Puts the record line at the end of the list's text: after a line end when its last
// line has none, and before a Ctrl-Z that ends the text, so that the list reads it.
bool append_record(const char* record) {
    std::string content;
    FILE* file = open_data_file(state.server_path, "r+b");
    if (file) {
        if (!read_whole_file(state.server_path, content)) {
            fclose(file);
            return false;
        }
    } else {
        if (data_file_exists(state.server_path)) return false;
        file = open_data_file(state.server_path, "wb");
        if (!file) return false;
    }
    size_t text_end = content.find(ctrl_z);
    if (text_end == std::string::npos) text_end = content.size();
    std::string addition = text_end > 0 && content[text_end - 1] != '\n' ? "\n" : "";
    addition += record;
    addition += content.substr(text_end);
    bool ok = fseek(file, static_cast<long>(text_end), SEEK_SET) == 0 &&
              fwrite(addition.data(), 1, addition.size(), file) == addition.size();
    ok = fflush(file) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

void add_server_at_cursor() {
    // A list of more records than the table holds could not be loaded again.
    if (state.server_string_count >= 4 * max_server_records)
        return refuse("The list is full: 300 servers.");
    char record[server_line_size + 40];
    format_text(record, "%s ", state.selected_freq);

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
    append_text(record, "]\n");
    if (strlen(record) > static_cast<size_t>(server_line_size - 1))
        return refuse("The record would be too long for the list.");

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

    if (!append_record(record)) {
        char reason[80];
        format_text(reason, "Cannot write %s.", state.server_path);
        return refuse(reason);
    }
    state.list_modified = 1;
    load_servers();
}
